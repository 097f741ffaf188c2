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
// Whether its graphics clip what they draw: parts cannot be clipped, so what the boundary
// hid is kept, and the boundary is named as left out.
bool ClipsItsGraphics(const UnknownEntity& u, const HandleNames& names);
// The name the boundary is left out under.
inline constexpr const char* kProxyClipLeftOut = "ACAD_PROXY_ENTITY clip boundary";

} // namespace cad
