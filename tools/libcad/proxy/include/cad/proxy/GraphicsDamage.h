#pragma once
#include "cad/Drawing.h"
#include <string>

namespace cad::proxy {

// A note's clause naming the proxy entities of `d` (any block) whose graphics are damaged,
// with the first problem met: "proxy graphics damaged, drawn only up to the
// damage: ACAD_PROXY_ENTITY x2 (…)"; empty when every proxy's graphics are sound.
std::string DescribeDamagedGraphics(const Drawing& d);

} // namespace cad::proxy
