#pragma once
#include "cadrender/Device.h"
#include "cadrender/RenderOptions.h"
#include <cad/Color.h>

namespace cadrender {

// A resolved colour (no ByLayer/ByBlock left) as it appears on the paper.
Rgb PaperColor(const cad::Color& c, const RenderOptions& opt);
Rgb BackgroundColor(const RenderOptions& opt);

} // namespace cadrender
