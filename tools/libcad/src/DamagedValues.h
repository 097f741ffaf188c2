#pragma once
#include "cad/Tag.h"
#include <cstddef>

namespace cad {

// True when a real of the groups [b, e) (xdata aside) is not finite, out of the
// range of a double, or beyond any drawing's range: such an entity is damage, not
// geometry (a flipped bit, a hostile file), and drawing it would move or hang.
bool HoldsDamagedValue(const Tags& tags, std::size_t b, std::size_t e);

} // namespace cad
