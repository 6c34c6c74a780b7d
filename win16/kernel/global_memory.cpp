#include "win16/kernel/global_memory.h"

#include "win16/handle_table.h"
#include "win16/winbase.h"

#include <memory>
#include <new>
#include <vector>

namespace win16::kernel {
namespace {

struct Block {
    std::vector<std::byte> bytes;
    int locks = 0;
};

HandleTable<Block> &blocks() {
    // Handles apart from every other kind.
    static HandleTable<Block> table(0x3000);
    return table;
}

// The most a block holds: what a 16-bit program could ask for in one
// segment-tiled block, and more than any template needs.
constexpr DWORD kMostBytes = 16ul << 20;

} // namespace

std::span<const std::byte> globalBlock(HGLOBAL handle) {
    const Block *block = blocks().get(handle);
    if (!block) return {};
    return {block->bytes.data(), block->bytes.size()};
}

std::byte *globalBytes(HGLOBAL handle, std::size_t *size) {
    Block *block = blocks().get(handle);
    *size = block ? block->bytes.size() : 0;
    return block ? block->bytes.data() : nullptr;
}

} // namespace win16::kernel

using win16::kernel::Block;
using win16::kernel::blocks;

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes) {
    if (dwBytes > win16::kernel::kMostBytes) return 0;
    try {
        auto block = std::make_unique<Block>();
        // Zeroed whatever the flags: a block never shows bytes of another.
        (void)uFlags;
        block->bytes.resize(dwBytes ? dwBytes : 1);
        return blocks().add(std::move(block));
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

void *GlobalLock(HGLOBAL hMem) {
    Block *block = blocks().get(hMem);
    if (!block) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    Block *block = blocks().get(hMem);
    if (!block || block->locks == 0) return FALSE;
    return --block->locks > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL hMem) {
    const Block *block = blocks().get(hMem);
    return block ? static_cast<DWORD>(block->bytes.size()) : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    return blocks().remove(hMem) ? 0 : hMem;
}
