// x11-close-request WINDOW: asks an X window to close as a window manager's
// close box does (a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind), for
// the end-to-end tests, which run without a window manager.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Asks with only_if_exists off, so the server makes the atom when it has none; a failed reply
// gives XCB_ATOM_NONE, which main counts as failure only after sending.
xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::strlen(name), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}
} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    // Base 0 takes decimal, 0x hexadecimal or leading-0 octal, so "0x1a00003" is window 27262979;
    // with any other argument count end stays null and the check below rejects it.
    unsigned long window = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
    if (!window || !end || *end) {
        std::fprintf(stderr, "usage: x11-close-request WINDOW-ID\n");
        return 2;
    }
    // xcb_connect hands back a connection object even when it fails, so failure is read from
    // xcb_connection_has_error, not from a null pointer.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr),
                                                                   &xcb_disconnect);
    if (xcb_connection_has_error(c.get())) {
        std::fprintf(stderr, "x11-close-request: cannot open the display\n");
        return 1;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom(c.get(), "WM_PROTOCOLS");
    event.data.data32[0] = atom(c.get(), "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask the server delivers the message to the client that made the window; the
    // checked request lets xcb_request_check wait for an error such as a window that does not
    // exist.
    xcb_void_cookie_t sent = xcb_send_event_checked(
        c.get(), 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(c.get(), sent), &std::free);
    if (error || event.type == XCB_ATOM_NONE) {
        std::fprintf(stderr, "x11-close-request: cannot send to window %lu\n", window);
        return 1;
    }
    return 0;
}
