// A stand-in for another program's window, for the embedding tests:
//   uiqt_x11_child DELAY_MS MAPPED_WINDOWS [framed]
// creates one window that it never shows, waits DELAY_MS, then shows
// MAPPED_WINDOWS red windows of 300 x 200, each with _NET_WM_PID; "framed" puts
// each inside a frame window without one, as a re-parenting window manager does. It prints
// "unmapped ID" and "mapped ID" lines and ends when one of its windows is
// destroyed (exit 0) or after 30 s (exit 2).
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

// Placed beside the test's own window (100,100 to 820,630), so that a window
// left on the screen does not cover it.
xcb_window_t MakeWindow(xcb_connection_t* c, xcb_screen_t* screen, xcb_atom_t pidAtom, int index,
                        bool framed) {
    xcb_window_t parent = screen->root;
    int16_t x = 900, y = static_cast<int16_t>(20 + 220 * index);
    if (framed) {
        parent = xcb_generate_id(c);
        const uint32_t frameValues[] = {0x808080u};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, parent, screen->root, x, y, 310, 230, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, frameValues);
        xcb_map_window(c, parent);
        x = 5;
        y = 25;
    }
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {0xFF0000u, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, x, y, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const uint32_t pid = static_cast<uint32_t>(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
    const char title[] = "viewer";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    const int delayMs = argc > 1 ? std::atoi(argv[1]) : 0;
    const int mapped = argc > 2 ? std::atoi(argv[2]) : 1;
    const bool framed = argc > 3 && std::strcmp(argv[3], "framed") == 0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 3;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");

    std::printf("unmapped %u\n", MakeWindow(c, it.data, pidAtom, 0, false));
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    for (int i = 0; i < mapped; ++i) {
        const xcb_window_t w = MakeWindow(c, it.data, pidAtom, i, framed);
        xcb_map_window(c, w);
        std::printf("mapped %u\n", w);
    }
    xcb_flush(c);
    std::fflush(stdout);

    int result = 2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (result == 2 && std::chrono::steady_clock::now() < end) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 100);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_DESTROY_NOTIFY) result = 0;
            std::free(e);
        }
        if (xcb_connection_has_error(c)) result = 3;
    }
    xcb_disconnect(c);
    return result;
}
