// x11-wm: what the end-to-end tests ask of, and read from, a window manager
// that xdotool cannot:
//   x11-wm restore WINDOW   asks the window manager to take the window out
//                           of its maximised state, as its restore button does
//   x11-wm frame WINDOW     prints the window's frame (the window with the
//                           manager's borders and title bar) and the work
//                           area, as "X Y WIDTH HEIGHT X Y WIDTH HEIGHT"
//   x11-wm panel HEIGHT     shows a panel along the top of the screen that
//                           keeps HEIGHT pixels out of the work area, until
//                           the process is ended; prints its window once it
//                           is shown (start it before the window manager)
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property of 32-bit values; empty when the window has none.
std::vector<uint32_t> cardinals(xcb_connection_t *c, xcb_window_t w, const char *name) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom(c, name), XCB_ATOM_CARDINAL, 0, 64), nullptr),
        &std::free);
    if (!reply || reply->format != 32) return {};
    auto *values = static_cast<uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool sendToRoot(xcb_connection_t *c, xcb_window_t root, xcb_window_t w, const char *type,
                std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom(c, type);
    int i = 0;
    for (uint32_t d : data)
        event.data.data32[i++] = d;
    xcb_void_cookie_t sent = xcb_send_event_checked(
        c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
    Reply<xcb_generic_error_t> error(xcb_request_check(c, sent), &std::free);
    return !error;
}

int restore(xcb_connection_t *c, xcb_window_t root, xcb_window_t w) {
    const uint32_t remove = 0;
    return sendToRoot(c, root, w, "_NET_WM_STATE",
                      {remove, atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                       atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"), 1})
               ? 0
               : 1;
}

int frame(xcb_connection_t *c, xcb_window_t root, xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr),
        &std::free);
    if (!geometry || !at) {
        std::fprintf(stderr, "x11-wm: no window %u\n", w);
        return 1;
    }
    std::vector<uint32_t> extents = cardinals(c, w, "_NET_FRAME_EXTENTS"); // l, r, t, b
    extents.resize(4, 0);
    std::vector<uint32_t> area = cardinals(c, root, "_NET_WORKAREA");
    if (area.size() < 4) {
        Reply<xcb_get_geometry_reply_t> screen(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr), &std::free);
        area = {0, 0, screen ? screen->width : 0u, screen ? screen->height : 0u};
    }
    std::printf("%d %d %d %d %u %u %u %u\n", at->dst_x - static_cast<int>(extents[0]),
                at->dst_y - static_cast<int>(extents[2]),
                geometry->width + static_cast<int>(extents[0] + extents[1]),
                geometry->height + static_cast<int>(extents[2] + extents[3]), area[0], area[1],
                area[2], area[3]);
    return 0;
}

void setStrut(xcb_connection_t *c, xcb_screen_t *screen, xcb_window_t w, uint32_t height) {
    const uint32_t strut[] = {0, 0, height, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                        32, 4, strut);
    const uint32_t partial[] = {0, 0, height, 0, 0, 0, 0, 0, 0, screen->width_in_pixels - 1u, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, partial);
}

int panel(xcb_connection_t *c, xcb_screen_t *screen, uint32_t height) {
    xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels,
                      static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &dock);
    setStrut(c, screen, w, height);
    xcb_map_window(c, w);
    // Shown once the server answers: a window manager started after this
    // finds it.
    const xcb_atom_t managed = atom(c, "WM_STATE");
    std::printf("%u\n", w);
    std::fflush(stdout);
    // A window manager that is starting may take the panel in without its
    // strut: once it has (it gives the window its WM_STATE), the strut is
    // told again.
    while (Reply<xcb_generic_event_t> event{xcb_wait_for_event(c), &std::free}) {
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY ||
            reinterpret_cast<xcb_property_notify_event_t *>(event.get())->atom != managed)
            continue;
        setStrut(c, screen, w, height);
        xcb_flush(c);
        break;
    }
    for (;;)
        pause();
}
} // namespace

int main(int argc, char **argv) {
    const std::string what = argc == 3 ? argv[1] : "";
    char *end = nullptr;
    const unsigned long number = argc == 3 ? std::strtoul(argv[2], &end, 0) : 0;
    if ((what != "restore" && what != "frame" && what != "panel") || !number || !end || *end) {
        std::fprintf(stderr, "usage: x11-wm restore|frame WINDOW-ID | x11-wm panel HEIGHT\n");
        return 2;
    }
    Connection c(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get())) {
        std::fprintf(stderr, "x11-wm: cannot open the display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
    const auto id = static_cast<xcb_window_t>(number);
    if (what == "restore") return restore(c.get(), screen->root, id);
    if (what == "frame") return frame(c.get(), screen->root, id);
    return panel(c.get(), screen, static_cast<uint32_t>(number));
}
