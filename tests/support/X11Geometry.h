#pragma once
// Where an X11 window sits, asked of the X server itself (through $DISPLAY).
#include <cstdint>

namespace test_support {

struct X11Geometry {
    std::uint32_t parent = 0;
    int x = 0, y = 0, width = 0, height = 0;  // position relative to `relativeTo`
};

X11Geometry QueryX11Geometry(std::uintptr_t window, std::uintptr_t relativeTo);

}  // namespace test_support
