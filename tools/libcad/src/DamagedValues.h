#pragma once
#include "cad/Drawing.h"
#include "cad/Tag.h"
#include <cstddef>
#include <map>
#include <string>

namespace cad {

// True when a real of the groups [b, e) (xdata aside) is not finite, out of the
// range of a double, or beyond any drawing's range: such an entity is damage, not
// geometry (a flipped bit, a hostile file), and drawing it would move or hang.
bool HoldsDamagedValue(const Tags& tags, std::size_t b, std::size_t e);

// The same for an entity decoded from another format (DWG): its points, sizes and angles.
bool HoldsDamagedValue(const Entity& e);

// Takes every entity holding a damaged value out of the drawing's blocks, counting it by
// DXF name in `leftOut`.
void LeaveOutDamaged(Drawing& d, std::map<std::string, std::size_t>& leftOut);

} // namespace cad
