#pragma once
// A hatch's gradient fill (groups 450-470) as a device gradient over its loops.
#include "cadrender/Device.h"
#include <cad/Color.h>
#include <cad/Tag.h>
#include <optional>
#include <string>

namespace cadrender {

struct GradientSpec {
    std::string name = "LINEAR"; // LINEAR, CYLINDER, SPHERICAL, HEMISPHERICAL, CURVED, INV...
    double angle = 0;            // radians, in the hatch's plane
    double shift = 0;            // 0 centred, 1 shifted
    bool oneColor = false;
    double tint = 0; // one-colour gradients: 0 dark .. 1 light
    cad::Color colors[2] = {cad::Color::Index(5), cad::Color::Index(2)};
};

// The gradient of a hatch's gradient groups; none when they say it is a solid fill.
std::optional<GradientSpec> ParseGradient(const cad::Tags& groups);

// The second colour of a one-colour gradient: the first towards black (tint 0) or
// white (tint 1), itself at 0.5.
Rgb TintOf(const Rgb& c, double tint);

// Lays the gradient over the loops' points (the hatch's plane, `toPlan` onto the page's
// plan view) in the colours given.
Gradient PlaceGradient(const GradientSpec& spec, Rgb first, Rgb second,
                       const std::vector<Vec2>& points, const Affine2& toPlan);

} // namespace cadrender
