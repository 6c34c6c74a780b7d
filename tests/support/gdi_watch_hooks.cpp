#include "support/gdi_watch_hooks.h"

#include <utility>

namespace win16::gdi {
namespace {

std::function<void(std::size_t, std::size_t)> &chunkHook() {
    static std::function<void(std::size_t, std::size_t)> hook;
    return hook;
}

} // namespace

void setChunkHook(std::function<void(std::size_t drawn, std::size_t total)> hook) {
    chunkHook() = std::move(hook);
}

// The watch point, in place of GDI's empty one.
void printerChunkDrawn(std::size_t drawn, std::size_t total) {
    if (chunkHook()) chunkHook()(drawn, total);
}

} // namespace win16::gdi
