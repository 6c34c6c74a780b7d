#include "win16/user/window_manager.h"

#include "win16/user/watch_points.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef RULIVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#endif

namespace win16::user {
namespace {

#ifdef RULIVANE_HAVE_XCB
// How a window manager is asked. A dialog asks for its frame the standard
// way: _MOTIF_WM_HINTS with the functions and decorations of a frame
// without minimise and maximise, the dialog window type, a fixed size. A
// window manager that honours that leaves minimising and maximising out of
// the _NET_WM_ALLOWED_ACTIONS it sets on the window; one that keeps its
// buttons whatever a window asks lists them there. So a window with the
// same hints is mapped iconic (managed, never shown, kept out of task bars
// and pagers), the actions the window manager allows it are read, and the
// window goes. The answer holds for as long as the same window manager
// runs (_NET_SUPPORTING_WM_CHECK names it); one that sets no allowed
// actions within a moment, or no window manager at all, leaves the frames
// as they are.

struct Free {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

constexpr uint32_t kMwmFunctions = 1, kMwmDecorations = 2;
constexpr uint32_t kMwmFuncMove = 0x04, kMwmFuncClose = 0x20;
constexpr uint32_t kMwmDecorBorder = 0x02, kMwmDecorTitle = 0x08, kMwmDecorMenu = 0x10;
constexpr uint32_t kIconicState = 3;
// How long the window manager has to manage the probe: it answers within
// a few milliseconds; this bounds the one wait of a session whose window
// manager never does.
constexpr std::chrono::milliseconds kProbeLimit{250};

class X11 {
  public:
    explicit X11(xcb_connection_t *c) : c_(c) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    xcb_connection_t *connection() const { return c_; }
    xcb_screen_t *screen() const { return root_; }

    xcb_atom_t atom(const char *name) const {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    // The 32-bit values of a window's property; none when it is not set.
    std::vector<uint32_t> values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, property, type, 0, 256), nullptr));
        if (!r || r->type != type || r->format != 32) return {};
        std::vector<uint32_t> out(static_cast<std::size_t>(xcb_get_property_value_length(r.get())) /
                                  sizeof(uint32_t));
        if (!out.empty())
            std::memcpy(out.data(), xcb_get_property_value(r.get()), out.size() * sizeof(uint32_t));
        return out;
    }
    void set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
             const std::vector<uint32_t> &v) const {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, type, 32,
                            static_cast<uint32_t>(v.size()), v.data());
    }

  private:
    xcb_connection_t *c_;
    xcb_screen_t *root_;
};

// The window manager's check window, 0 when none runs.
xcb_window_t windowManagerOf(const X11 &x) {
    const xcb_atom_t check = x.atom("_NET_SUPPORTING_WM_CHECK");
    const auto onRoot = x.values(x.screen()->root, check, XCB_ATOM_WINDOW);
    if (onRoot.empty()) return 0;
    const auto onItself = x.values(onRoot[0], check, XCB_ATOM_WINDOW);
    return !onItself.empty() && onItself[0] == onRoot[0] ? onRoot[0] : 0;
}

// Whether the window manager keeps minimise or maximise for a window whose
// hints leave them out.
bool keepsItsButtons(const X11 &x) {
    xcb_connection_t *c = x.connection();
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, x.screen()->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, x.screen()->root_visual, 0, nullptr);
    // WM_HINTS: no input, iconic at first.
    x.set(probe, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, {1 | 2, 0, kIconicState, 0, 0, 0, 0, 0, 0});
    // WM_NORMAL_HINTS: a fixed size (PMinSize | PMaxSize).
    std::vector<uint32_t> size(18, 0);
    size[0] = 16 | 32;
    size[5] = size[6] = size[7] = size[8] = 1;
    x.set(probe, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, size);
    const xcb_atom_t mwm = x.atom("_MOTIF_WM_HINTS");
    x.set(probe, mwm, mwm,
          {kMwmFunctions | kMwmDecorations, kMwmFuncMove | kMwmFuncClose,
           kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0});
    x.set(probe, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
          {x.atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    x.set(probe, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
          {x.atom("_NET_WM_STATE_SKIP_TASKBAR"), x.atom("_NET_WM_STATE_SKIP_PAGER")});
    xcb_map_window(c, probe);
    xcb_flush(c);

    const xcb_atom_t allowed = x.atom("_NET_WM_ALLOWED_ACTIONS");
    const std::vector<uint32_t> buttons = {x.atom("_NET_WM_ACTION_MINIMIZE"),
                                           x.atom("_NET_WM_ACTION_MAXIMIZE_HORZ"),
                                           x.atom("_NET_WM_ACTION_MAXIMIZE_VERT")};
    bool keeps = false;
    const auto end = std::chrono::steady_clock::now() + kProbeLimit;
    while (std::chrono::steady_clock::now() < end) {
        const auto actions = x.values(probe, allowed, XCB_ATOM_ATOM);
        if (!actions.empty()) {
            for (uint32_t a : actions)
                for (uint32_t b : buttons)
                    keeps = keeps || a == b;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return keeps;
}

bool probedOnX11() {
    auto *native =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = native ? native->connection() : nullptr;
    if (!c) return false;
    const X11 x(c);
    // The window manager asked last, and its answer.
    static xcb_window_t asked = 0;
    static bool keeps = false;
    const xcb_window_t wm = windowManagerOf(x);
    if (!wm) return false;
    if (wm != asked) {
        keeps = keepsItsButtons(x);
        asked = wm;
    }
    return keeps;
}
#else
bool probedOnX11() {
    return false;
}
#endif

} // namespace

bool dialogsDrawTheirCaption() {
    // Under Wayland the frames are Qt's own decorations, which give every
    // window minimise and maximise buttons whatever it asks.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
    return dialogCaptionDrawn(probedOnX11());
}

} // namespace win16::user
