#pragma once

namespace cad {

// A point or direction in drawing units. 2D data leaves z at 0.
struct Vec3 {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

} // namespace cad
