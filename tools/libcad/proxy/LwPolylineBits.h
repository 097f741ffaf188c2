#pragma once
// The bit-coded LWPOLYLINE data a proxy's graphics may embed (record 33): its
// flags, widths, elevation, normal, vertices and bulges, in the R2000+ layout.
#include "cad/Vec3.h"
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cad::proxy {

struct LwPolylineBits {
    int flags = 0; // 512 closed
    double elevation = 0;
    Vec3 normal{0, 0, 1};
    std::vector<Vec3> points; // x, y in the polyline's plane; z = elevation
    std::vector<double> bulges;
};

// False, with `problem` set, when the data ends early or its counts exceed it.
bool DecodeLwPolyline(std::span<const std::uint8_t> data, LwPolylineBits& out,
                      std::string& problem);

} // namespace cad::proxy
