#include "X11Geometry.h"

#include <cstdlib>

#include <xcb/xcb.h>

namespace test_support {

X11Geometry QueryX11Geometry(std::uintptr_t window, std::uintptr_t relativeTo) {
    X11Geometry g;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const auto w = static_cast<xcb_window_t>(window);
    if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)) {
        g.parent = tree->parent;
        std::free(tree);
    }
    if (auto* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr)) {
        g.width = geo->width;
        g.height = geo->height;
        std::free(geo);
    }
    if (auto* tr = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, w, static_cast<xcb_window_t>(relativeTo), 0, 0), nullptr)) {
        g.x = tr->dst_x;
        g.y = tr->dst_y;
        std::free(tr);
    }
    xcb_disconnect(c);
    return g;
}

}  // namespace test_support
