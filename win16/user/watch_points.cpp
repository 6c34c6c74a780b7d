// The watch points as the shipped program has them: nothing happens.
#include "win16/user/watch_points.h"

namespace win16::user {

[[gnu::weak]] void messageBoxShown(HWND) {}

[[gnu::weak]] bool idleBeforeWaiting() {
    return false;
}

[[gnu::weak]] bool dialogCaptionDrawn(bool windowManagerKeepsItsButtons) {
    return windowManagerKeepsItsButtons;
}

} // namespace win16::user
