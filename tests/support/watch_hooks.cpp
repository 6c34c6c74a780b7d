#include "support/watch_hooks.h"

#include <utility>

namespace win16::user {
namespace {

std::function<void(HWND)> &boxHook() {
    static std::function<void(HWND)> hook;
    return hook;
}

std::function<bool()> &idleHook() {
    static std::function<bool()> hook;
    return hook;
}

std::optional<bool> &captionDrawn() {
    static std::optional<bool> drawn;
    return drawn;
}

} // namespace

void setDialogCaption(std::optional<bool> drawn) {
    captionDrawn() = drawn;
}

void setMessageBoxHook(std::function<void(HWND box)> hook) {
    boxHook() = std::move(hook);
}

void setIdleHook(std::function<bool()> hook) {
    idleHook() = std::move(hook);
}

// The watch points, in place of the layer's empty ones.
void messageBoxShown(HWND box) {
    if (boxHook()) boxHook()(box);
}

bool idleBeforeWaiting() {
    if (!idleHook()) return false;
    // The hook may run a modal loop of its own that comes back here.
    auto hook = idleHook();
    return hook();
}

bool dialogCaptionDrawn(bool windowManagerKeepsItsButtons) {
    return captionDrawn().value_or(windowManagerKeepsItsButtons);
}

} // namespace win16::user
