/*
 * Lends memory to far pointers and reads it back. A FarLoan registers a base and size in a table
 * of segments and packs the selector into the high word of an LPARAM, offset zero. nearPointer
 * looks the selector up among loans, then among global blocks, and checks the offset against the
 * size. The loan's selector is removed in its destructor.
 */
#include "win16/kernel/far_pointer.h"

#include "win16/handle_table.h"
#include "win16/kernel/global_memory.h"

#include <cstring>
#include <memory>

namespace win16::kernel {
namespace {

struct Segment {
    char *base;
    std::size_t size;
};

HandleTable<Segment> &segments() {
    // Selectors apart from every other kind of handle.
    static HandleTable<Segment> table(0x8000);
    return table;
}

WORD lend(void *data, std::size_t size) {
    if (!data) return 0;
    return segments().add(std::make_unique<Segment>(Segment{static_cast<char *>(data), size}));
}

} // namespace

FarLoan::FarLoan(void *data, std::size_t size) : selector_(lend(data, size)) {}

FarLoan::FarLoan(const char *text)
    : selector_(text ? lend(const_cast<char *>(text), std::strlen(text) + 1) : 0) {}

FarLoan::~FarLoan() {
    if (selector_) segments().remove(selector_);
}

LPARAM FarLoan::pointer() const {
    // The offset is always 0: a selector 0x8004 gives 0x80040000.
    return static_cast<LPARAM>(static_cast<DWORD>(selector_) << 16);
}

void *nearPointer(LPARAM pointer, std::size_t *room) {
    if (room) *room = 0;
    const auto far = static_cast<DWORD>(pointer);
    const WORD selector = static_cast<WORD>(far >> 16);
    Segment segment{nullptr, 0};
    if (const Segment *lent = segments().get(selector)) {
        segment = *lent;
    } else {
        // A global block's selector is its handle.
        std::size_t size = 0;
        segment.base = reinterpret_cast<char *>(globalBytes(selector, &size));
        segment.size = size;
    }
    const std::size_t offset = far & 0xFFFFu;
    // For a 10-byte loan, offset 9 leaves room 1 and offset 10 gives nullptr.
    if (!segment.base || offset >= segment.size) return nullptr;
    if (room) *room = segment.size - offset;
    return segment.base + offset;
}

std::string textAt(LPARAM pointer) {
    std::size_t room = 0;
    const auto *text = static_cast<const char *>(nearPointer(pointer, &room));
    // strnlen stops at room, so text with no NUL in the loan ends at its last byte.
    return text ? std::string(text, strnlen(text, room)) : std::string();
}

} // namespace win16::kernel
