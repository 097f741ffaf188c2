#pragma once
#include <string>
#include <vector>

#include "acis/AcisFile.h"
#include "cad/Entity.h"

namespace cad::acis {

// A body's edges as drawing entities (LINE, CIRCLE, ARC, ELLIPSE, SPLINE; a LINE between
// its ends where a curve is not read), in drawing coordinates; only the geometry and the
// extrusion of arcs and circles are set.
struct Edges {
    std::vector<Entity> edges;
    size_t faces = 0;        // faces of the body (for comparisons)
    size_t approximated = 0; // edges whose curve was not read: drawn straight between ends
    std::string error;       // why nothing could be read; empty when the data was sound
};
Edges EdgesOf(const AcisFile& f);
Edges EdgesOf(const UnknownEntity& u); // parses ModelerData(u)

// The wireframe of a modeler entity: one entity per edge, carrying the solid's layer,
// colour, linetype and lineweight; empty for other kinds or without readable data.
std::vector<Entity> Wireframe(const Entity& e);

} // namespace cad::acis
