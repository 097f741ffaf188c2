#pragma once
#include "dwf/DwfReader.h"
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What a W2D stream draws, as values in its logical coordinates: the reader
// fills it, the importer turns it into drawing entities.
namespace dwf::w2d {

struct Point {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The rendition in force when a primitive was drawn.
struct Rendition {
    std::uint32_t rgba = 0xFFFFFFFF; // 0xRRGGBBAA; opaque white by default
    int layer = 0;                   // 0: no layer
    std::int64_t lineWeight = 0;     // logical units; 0 one pixel
    bool visible = true;
    std::string linePattern; // name, empty solid
};

struct Font {
    std::string name;
    std::int64_t height = 0; // logical units
    double rotation = 0;     // degrees, counter-clockwise
    double widthScale = 1;   // 1 normal
    double oblique = 0;      // degrees
    std::uint32_t flags = 0; // 0x20 MTEXT start, 0x40 MTEXT end, 0x80 MTEXT
};

enum class Shape {
    Polyline,   // points, open
    Polygon,    // points, filled (fill mode on)
    ContourSet, // contours: filled, holes wound the other way
    Arc,        // circle or ellipse, whole or part; filled in fill mode
    Text,
    Image,
    Triangles, // a strip of filled triangles
    Markers,   // points
    Bezier,    // start point, then 3 points per cubic segment
};

struct Image {
    std::string format; // "png", "jpeg", "rgb", "rgba", "mapped", "indexed", "bitonal", "group4"
    std::uint32_t columns = 0, rows = 0;
    std::string data;                  // encoded (png, jpeg) or raw pixels, top row first
    std::vector<std::uint32_t> colors; // 0xRRGGBBAA, for mapped and bitonal pixels
};

struct Primitive {
    Shape shape = Shape::Polyline;
    Rendition rendition;
    std::vector<Point> points;
    std::vector<std::uint32_t> contourSizes; // ContourSet
    // Arc: centre, radii, and the part drawn counter-clockwise from start to
    // end (degrees; start == end: whole), tilted counter-clockwise.
    Point center;
    std::int64_t radiusX = 0, radiusY = 0;
    double startDeg = 0, endDeg = 0, tiltDeg = 0;
    bool filled = false;
    // Text
    std::string text; // UTF-8
    Font font;
    // Image: the corners are points[0] (lower left) and points[1] (upper right)
    Image image;
};

struct Stream {
    int version = 0;                   // 600 for "(W2D V06.00)"
    std::vector<Primitive> primitives; // empty when read through a sink
    std::size_t primitiveCount = 0;    // every primitive read, kept or handed on
    std::map<int, std::string> layerNames;
    bool hasUnits = false;
    std::string unitsName;
    Matrix units = IdentityMatrix; // drawing units -> logical coordinates
    bool complete = false;         // read to its end
    std::string breakReason;       // why not, and where
    bool encrypted = false;        // it broke at encryption or a password: unreadable past it
    std::map<std::string, std::size_t> leftOut; // what was read past, by opcode
};

// Takes the primitives of a stream as they are read, some thousands at a time in
// stream order (it may move from them): a stream read through one keeps none, so a
// large stream is never held whole.
using PrimitiveSink = std::function<void(std::vector<Primitive>& batch)>;

// Reads a whole stream; false (with `error`) only when the bytes are no W2D
// stream at all. A stream that breaks off keeps what was read before the break
// (`complete` false, `breakReason`). What a stream says of itself (units, layers)
// may come after its primitives: a reader that needs it first reads twice.
bool ReadW2d(std::string_view bytes, Stream& out, std::string& error,
             const PrimitiveSink& sink = {});

// The format's default colour map (0xRRGGBBAA).
std::uint32_t DefaultColor(std::uint8_t index);

} // namespace dwf::w2d
