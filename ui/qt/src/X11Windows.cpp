#include "ui/qt/X11Windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ui::qt {

namespace {

// xcb rather than Xlib: its errors come back per request, so a window that
// vanishes mid-search costs nothing, and no process-wide error handler (which
// Qt's own connection also relies on) is touched.
struct Connection {
    xcb_connection_t* c = nullptr;
    explicit Connection() : c(xcb_connect(nullptr, nullptr)) {}
    ~Connection() {
        if (c) xcb_disconnect(c);
    }
    bool Ok() const { return c && !xcb_connection_has_error(c); }
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* p) { return Reply<T>(p, &std::free); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto reply = Own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w) {
    std::vector<xcb_window_t> out;
    auto reply = Own(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!reply) return out;
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    out.assign(children, children + xcb_query_tree_children_length(reply.get()));
    return out;
}

// Mapped, and not a menu or tooltip (override-redirect windows are no
// top-level windows of their own).
bool IsShownTopLevel(xcb_connection_t* c, xcb_window_t w) {
    auto attrs = Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED && !attrs->override_redirect;
}

bool HasPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom, int pid) {
    auto prop = Own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!prop || prop->format != 32 || xcb_get_property_value_length(prop.get()) < 4) return false;
    return *static_cast<const uint32_t*>(xcb_get_property_value(prop.get())) == static_cast<uint32_t>(pid);
}

}  // namespace

std::uintptr_t FindTopLevelWindowOfProcess(int pid) {
    if (pid <= 0) return 0;
    Connection conn;
    if (!conn.Ok()) return 0;
    xcb_connection_t* c = conn.c;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE) return 0;  // nobody has ever set one
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        std::vector<xcb_window_t> tops = Children(c, it.data->root);
        // Query order is bottom to top; the topmost window comes first.
        for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
            if (!IsShownTopLevel(c, *top)) continue;
            if (HasPid(c, *top, pidAtom, pid)) return *top;
            // A re-parenting window manager puts the client inside its frame.
            for (xcb_window_t inner : Children(c, *top)) {
                if (HasPid(c, inner, pidAtom, pid) && IsShownTopLevel(c, inner)) return inner;
            }
        }
    }
    return 0;
}

bool X11WindowExists(std::uintptr_t id) {
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    Connection conn;
    if (!conn.Ok()) return false;
    auto attrs = Own(xcb_get_window_attributes_reply(conn.c, xcb_get_window_attributes(conn.c, static_cast<xcb_window_t>(id)), nullptr));
    return attrs != nullptr;
}

}  // namespace ui::qt
