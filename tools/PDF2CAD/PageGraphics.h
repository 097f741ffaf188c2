#pragma once

// What a PDF page holds, in the drawing's terms: millimetres, y upwards, the
// page's lower-left corner at the origin. Read by GraphicsDevice, turned
// into drawing entities by CadBuilder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pdf2cad {

struct Point {
    double x = 0, y = 0;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A straight piece to `to`, or a cubic Bézier with controls c1, c2.
struct Segment {
    bool cubic = false;
    Point c1, c2, to;
};

struct SubPath {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;
};

struct Shape {
    std::vector<SubPath> subpaths;
    bool filled = false; // a filled area, else a stroked outline
    bool evenOdd = false;
    double lineWidthMm = 0;     // stroked only
    std::vector<double> dashMm; // stroked only: on, off, on, ... lengths; empty solid
    Rgb color;
    int layer = -1; // index into PageGraphics::layers, -1 none
};

// The kind of typeface, for a CAD text style of similar widths.
enum class FontKind { Sans, Serif, Mono };

struct TextRun {
    std::string text;       // UTF-8
    Point origin;           // baseline start of the first glyph
    Point end;              // baseline end, after the last glyph's advance
    double heightMm = 0;    // height of the capitals, as CAD text heights go
    double angleDeg = 0;    // of the baseline, counter-clockwise
    double widthFactor = 1; // horizontal scaling against the height
    FontKind font = FontKind::Sans;
    Rgb color;
    int layer = -1;
};

// A page as it is read: its size and what has been met so far. The shapes and
// texts themselves go to a PageConsumer one at a time, so that no page is held whole.
struct PageGraphics {
    double widthMm = 0, heightMm = 0;
    std::vector<std::string> layers;   // names of the optional-content groups met
    std::size_t shapes = 0, texts = 0; // handed on so far
    int images = 0;                    // raster images seen (not converted)

    bool HasVectors() const { return shapes > 0 || texts > 0; }
};

// Takes a page's shapes and texts in the order the page draws them.
class PageConsumer {
  public:
    virtual ~PageConsumer() = default;
    virtual void TakeShape(const PageGraphics& page, const Shape& shape) = 0;
    virtual void TakeText(const PageGraphics& page, const TextRun& text) = 0;
};

} // namespace pdf2cad
