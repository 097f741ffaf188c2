#pragma once
#include <algorithm>
#include <cad/Vec3.h>
#include <cmath>
#include <limits>

namespace cadrender {

struct Vec2 {
    double x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double Length(Vec2 a) {
    return std::hypot(a.x, a.y);
}

// x' = a x + c y + e, y' = b x + d y + f (cairo's layout).
struct Affine2 {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o)(p) = this(o(p))
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    double Det() const { return a * d - b * c; }
    // The map back; identity when this one has no inverse.
    Affine2 Inverse() const {
        double det = Det();
        if (det == 0 || !std::isfinite(det))
            return {};
        return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
    }
    friend bool operator==(const Affine2&, const Affine2&) = default;
    // Mean length scale, for widths and dash lengths.
    double Scale() const { return std::sqrt(std::abs(Det())); }
};

// Affine map of drawing space (3D); the plan view keeps x and y.
struct Xform {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    cad::Vec3 Apply(const cad::Vec3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vec2 Plan(const cad::Vec3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]};
    }
    Vec2 Plan(double x, double y, double z = 0) const { return Plan(cad::Vec3{x, y, z}); }
    Vec2 PlanVector(const cad::Vec3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z};
    }
    Xform operator*(const Xform& o) const;
    // The plan-view part of this map on a local xy plane.
    Affine2 PlanAffine() const { return {m[0][0], m[1][0], m[0][1], m[1][1], m[0][3], m[1][3]}; }

    static Xform Translate(const cad::Vec3& t);
    static Xform Scale(const cad::Vec3& s);
    static Xform RotateZ(double radians);
    // Object coordinate system of an extrusion direction (arbitrary axis rule).
    static Xform Ocs(const cad::Vec3& extrusion);
    // Columns: x axis, y axis, z axis, origin.
    static Xform FromAxes(const cad::Vec3& x, const cad::Vec3& y, const cad::Vec3& z,
                          const cad::Vec3& origin);
};

struct Box {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    bool Valid() const { return minX <= maxX && minY <= maxY; }
    void Add(Vec2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    void Merge(const Box& o) {
        if (o.Valid()) {
            Add(Vec2{o.minX, o.minY});
            Add(Vec2{o.maxX, o.maxY});
        }
    }
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
    // The part both boxes cover; an invalid box when they do not meet.
    Box Intersection(const Box& o) const {
        Box b;
        b.minX = std::max(minX, o.minX);
        b.minY = std::max(minY, o.minY);
        b.maxX = std::min(maxX, o.maxX);
        b.maxY = std::min(maxY, o.maxY);
        return b;
    }
    bool Overlaps(const Box& o) const {
        return Valid() && o.Valid() && minX <= o.maxX && o.minX <= maxX && minY <= o.maxY &&
               o.minY <= maxY;
    }
};

constexpr double kPi = 3.14159265358979323846;
inline double Radians(double deg) {
    return deg * kPi / 180.0;
}

// A counter-clockwise sweep from a0 to a1 (radians) as a1 in (a0, a0 + 2 pi]; equal angles are
// a full turn. Reduced with fmod, not by stepping: a damaged file may hold 1e156. False when
// either angle is not finite.
inline bool CcwSweep(double& a0, double& a1) {
    if (!std::isfinite(a0) || !std::isfinite(a1))
        return false;
    const double turn = 2 * kPi;
    if (std::abs(a0) > turn)
        a0 = std::fmod(a0, turn);
    double d = std::fmod(std::fmod(a1, turn) - a0, turn);
    if (d <= 1e-12)
        d += turn;
    a1 = a0 + d;
    return true;
}

} // namespace cadrender
