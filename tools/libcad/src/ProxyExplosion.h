#pragma once
// A proxy entity taken apart into what its graphics draw, for versions that
// cannot hold it: plain entities with the properties the graphics set.
#include <vector>

#include "Explosions.h"

namespace cad {

// The primitives of `u`'s graphics (an ACAD_PROXY_ENTITY) as LINE, POLYLINE, CIRCLE,
// ARC, ELLIPSE, TEXT, SOLID, 3DFACE, RAY and XLINE; what damaged graphics held before
// the damage. Empty when the graphics draw nothing.
std::vector<Entity> ProxyParts(const Entity& e, const UnknownEntity& u, const HandleNames& names);

} // namespace cad
