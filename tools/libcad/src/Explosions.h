#pragma once
// Kinds the model keeps as their DXF groups that an older version cannot hold,
// taken apart into kinds it can: what they draw, as plain entities.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cad/Drawing.h"

namespace cad {

// An entity without data that has the common properties of `like` (layer, linetype,
// colour, lineweight, …). The first of the entities standing for it also keeps its
// handle, application data and extended data, so what names it stays valid; the
// others get handles of their own.
Entity WithPropertiesOf(const Entity& like, bool first);

// What raw groups refer to by handle, by name: block records and text styles; and what
// proxy graphics refer to by table index (layers, linetypes) and their texts' code page.
struct HandleNames {
    std::map<Handle, std::string> blocks, styles;
    std::vector<std::string> layers, linetypes;
    std::string codepage;
};
HandleNames NamesByHandle(const Drawing& d);

// The spline of the AcDbSpline groups among raw groups (a HELIX's).
Spline SplineOfGroups(const Tags& tags);

// The parts of `e` (a raw kind) in kinds R13 has, or nothing when `e` is not
// a kind newer than `v` that is taken apart. An empty result means it has no
// parts to stand in with (LIGHT, underlays; solids until their wireframe).
// Whether Explode takes `e` apart for `v`.
bool IsTakenApart(const Entity& e, Version v);
std::optional<std::vector<Entity>> Explode(const Entity& e, Version v, const HandleNames& names);

// The wireframe of a solid (3DSOLID, REGION, BODY) for versions that cannot
// hold its modeler data; empty when its data gives no edges.
std::vector<Entity> SolidWireframe(const Entity& e);

// Proxy entities of every block taken apart (the DWG writer's R13 and R14, which have no
// proxy it can describe): named in `converted` as exploded, in `dropped` when their
// graphics draw nothing.
void ExplodeProxies(Drawing& d, std::vector<std::string>& converted,
                    std::vector<std::string>& dropped);

} // namespace cad
