#pragma once
#include "cad/Vec3.h"
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace cad::proxy {

// The properties a proxy's graphics set for what is drawn after them.
// -1 (or 256 for the colour) leaves the property to the entity.
struct Traits {
    int aci = 256;         // 0 ByBlock, 256 ByLayer (the entity's colour)
    std::int32_t rgb = -1; // a true colour, 0xRRGGBB
    int layer = -1;        // index into the drawing's layer table
    int linetype = -1;     // index into the drawing's linetype table
    int lineweight = -1;   // 1/100 mm
    bool fill = false;
    friend bool operator==(const Traits&, const Traits&) = default;
};

// One drawable primitive in the entity's coordinates, the model transforms
// of its record stream already applied.
struct Primitive {
    // Clip: what follows, up to the matching Unclip, shows only inside the polygon of
    // `points` (the entity's plane).
    enum class Kind { Polyline, Polygon, Arc, Text, XLine, Ray, Mesh, Shell, Clip, Unclip };
    Kind kind = Kind::Polyline;
    Traits traits;
    // Polyline and polygon vertices; two points of an xline or ray; mesh
    // vertices row by row; shell vertices.
    std::vector<Vec3> points;
    std::vector<double> bulges; // polylines from embedded LWPOLYLINE data: per vertex, or none
    bool closed = false;        // such a polyline closes back to its first vertex
    // Arcs and circles as center + u cos t + v sin t, t from 0 to sweep (radians):
    // a transformed circle stays exact as an ellipse.
    Vec3 center, u, v;
    double sweep = 0;
    int arcType = 0;           // 0 open, 1 closed through the centre (sector), 2 closed by a chord
    int rows = 0, columns = 0; // mesh
    std::vector<int> faces;    // shell: per face its vertex count, then the vertex indices
    std::string text;          // UTF-8
    Vec3 direction{1, 0, 0}, up{0, 1, 0}; // text baseline and height directions
    double height = 0, widthFactor = 1, oblique = 0;
};

// What a record stream held.
struct Graphics {
    std::vector<Primitive> primitives;
    std::map<std::string, std::size_t> records; // by record name, every record read
    std::size_t unknownRecords = 0;             // of types not known, skipped by their size
    std::size_t unappliedClips = 0; // clip boundaries in a plane of their own: drawn unclipped
    std::vector<std::string> problems;          // damage met, one line each
    bool Damaged() const { return !problems.empty(); }
};

// Decodes proxy graphics (the bytes of a DWG entity's graphics, or of the 310
// groups after 92 of an ACAD_PROXY_ENTITY). `codepage` is the drawing's
// $DWGCODEPAGE for texts not stored as UTF-16. Never throws: every count and
// size is checked against the data; a damaged record ends the decoding with
// a problem, what came before stays.
Graphics DecodeGraphics(std::span<const std::uint8_t> data, const std::string& codepage);

} // namespace cad::proxy
