// A stand-in for the viewer program: started as `fake_viewer FILE`, it
//   - writes its arguments after the program name, one per line, to $FAKE_VIEWER_ARGS;
//   - waits $FAKE_VIEWER_DELAY_MS, then opens $FAKE_VIEWER_WINDOWS (default 1)
//     top-level windows with _NET_WM_PID, printing nothing;
//   - writes the first window's id to $FAKE_VIEWER_ARGS.window;
//   - ends when one of its windows is destroyed, or after 30 s.
// With FAKE_VIEWER_WINDOWS=0 it never opens a window and just lives.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

}  // namespace

int main(int argc, char** argv) {
    const char* argsOut = std::getenv("FAKE_VIEWER_ARGS");
    if (argsOut) {
        std::ofstream out(argsOut);
        for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const int windows = EnvInt("FAKE_VIEWER_WINDOWS", 1);
    if (windows == 0) {
        std::this_thread::sleep_until(end);
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(EnvInt("FAKE_VIEWER_DELAY_MS", 0)));

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 3;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    const uint32_t pid = static_cast<uint32_t>(getpid());
    for (int i = 0; i < windows; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {0x3366CCu, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, it.data->root, 900, static_cast<int16_t>(20 + 250 * i), 400, 240,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, it.data->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(c, w);
        if (i == 0 && argsOut) std::ofstream(std::string(argsOut) + ".window") << w << '\n';
    }
    xcb_flush(c);

    while (std::chrono::steady_clock::now() < end) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 100);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool destroyed = (e->response_type & 0x7f) == XCB_DESTROY_NOTIFY;
            std::free(e);
            if (destroyed) return 0;
        }
        if (xcb_connection_has_error(c)) return 3;
    }
    return 2;
}
