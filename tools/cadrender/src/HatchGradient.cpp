// Gradient hatches. The kinds, as the fill looks before its rotation:
//   LINEAR           first colour at the left to the second at the right;
//   CYLINDER         first at both sides, second along the middle (INV: swapped);
//   SPHERICAL        second at the centre to first at the edge (INV: swapped);
//   HEMISPHERICAL    the same about the middle of the bottom edge;
//   CURVED           second at the bottom bending quickly into first (INV: swapped).
// A shifted gradient (461 = 1) moves its middle or centre a quarter towards the upper left.
#include "HatchGradient.h"
#include <algorithm>
#include <cmath>

namespace cadrender {

namespace {
Rgb Mix(const Rgb& a, const Rgb& b, double k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

bool StartsWith(const std::string& s, std::string_view p) {
    return s.compare(0, p.size(), p) == 0;
}
} // namespace

std::optional<GradientSpec> ParseGradient(const cad::Tags& groups) {
    GradientSpec g;
    bool gradient = false;
    int color = -1; // which colour the groups describe, from each 463
    for (const auto& t : groups) {
        switch (t.code) {
        case 450:
            gradient = t.AsInt() != 0;
            break;
        case 452:
            g.oneColor = t.AsInt() != 0;
            break;
        case 460:
            g.angle = std::isfinite(t.AsDouble()) ? t.AsDouble() : 0;
            break;
        case 461:
            g.shift = std::clamp(t.AsDouble(), 0.0, 1.0);
            break;
        case 462:
            g.tint = std::clamp(t.AsDouble(), 0.0, 1.0);
            break;
        case 463:
            color = std::min(color + 1, 1);
            break;
        case 63:
            if (color >= 0 && t.AsInt() > 0 && t.AsInt() < 256)
                g.colors[color] = cad::Color::Index(int(t.AsInt()));
            break;
        case 421:
            if (color >= 0) {
                const auto v = std::uint32_t(t.AsInt());
                g.colors[color] =
                    cad::Color::Rgb(int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255));
            }
            break;
        case 470:
            if (!t.value.empty())
                g.name = t.value;
            for (char& c : g.name)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        default:
            break;
        }
    }
    if (!gradient)
        return std::nullopt;
    return g;
}

Rgb TintOf(const Rgb& c, double tint) {
    return tint < 0.5 ? Mix({0, 0, 0}, c, tint * 2) : Mix(c, {1, 1, 1}, tint * 2 - 1);
}

Gradient PlaceGradient(const GradientSpec& spec, Rgb first, Rgb second,
                       const std::vector<Vec2>& points, const Affine2& toPlan) {
    const bool inverse = StartsWith(spec.name, "INV");
    const std::string kind = inverse ? spec.name.substr(3) : spec.name;
    if (inverse && kind != "LINEAR")
        std::swap(first, second);
    // The gradient's own axes: u along its direction, v across.
    const Vec2 u{std::cos(spec.angle), std::sin(spec.angle)}, v{-u.y, u.x};
    double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (Vec2 p : points) {
        u0 = std::min(u0, Dot(p, u));
        u1 = std::max(u1, Dot(p, u));
        v0 = std::min(v0, Dot(p, v));
        v1 = std::max(v1, Dot(p, v));
    }
    Gradient g;
    if (points.empty() || !std::isfinite(u0 + u1 + v0 + v1))
        return g;
    auto at = [&](double su, double sv) { return toPlan.Apply(u * su + v * sv); };
    const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
    const double du = u1 - u0, dv = v1 - v0;
    const double shift = spec.shift * 0.25;
    if (kind == "SPHERICAL" || kind == "HEMISPHERICAL") {
        g.radial = true;
        double cu = um - shift * du, cv = vm + shift * dv;
        if (kind == "HEMISPHERICAL")
            cv = v0;
        double r = 0;
        for (Vec2 p : points)
            r = std::max(r, std::hypot(Dot(p, u) - cu, Dot(p, v) - cv));
        g.from = g.to = at(cu, cv);
        g.r1 = r * toPlan.Scale();
        g.stops = {{0, second}, {1, first}};
    } else if (kind == "CYLINDER") {
        g.from = at(u0, vm);
        g.to = at(u1, vm);
        g.stops = {{0, first}, {0.5 - shift, second}, {1, first}};
    } else if (kind == "CURVED") {
        g.from = at(um, v0);
        g.to = at(um, v1);
        for (int i = 0; i <= 4; ++i) {
            const double t = i / 4.0;
            g.stops.push_back({t, Mix(second, first, 1 - (1 - t) * (1 - t))});
        }
    } else { // LINEAR, and kinds not known
        g.from = at(u0 + shift * du, vm);
        g.to = at(u1, vm);
        g.stops = {{0, first}, {1, second}};
    }
    return g;
}

} // namespace cadrender
