#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dwf::w2d {

// A point in logical coordinates (0 .. 2^31-1 on each axis).
struct LogicalPoint {
    std::int32_t x = 0, y = 0;
    friend bool operator==(LogicalPoint, LogicalPoint) = default;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(Rgba, Rgba) = default;
};

struct TextFont {
    std::string name;           // face name
    std::int32_t height = 0;    // logical units
    std::uint16_t rotation = 0; // 360/65536 degree
    std::uint16_t widthScale = 1024;
    std::uint16_t oblique = 0; // 360/65536 degree
    std::uint8_t charset = 1;  // DEFAULT
    bool bold = false, italic = false;
    std::uint32_t flags = 0;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

// What a stream holds, counted as it is written, by the kinds an independent
// reader counts: a two-point polyline is a line, a polyline drawn while fill is
// on is a polygon.
struct Counts {
    std::size_t lines = 0, polylines = 0, polygons = 0, contourSets = 0, circles = 0,
                circularArcs = 0, ellipses = 0, ellipticalArcs = 0, texts = 0, colorChanges = 0,
                layerChanges = 0, layers = 0, lineWeights = 0, fonts = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// Angles of arcs, text and tilt: 360/65536 degree, counter-clockwise.
std::uint16_t AngleUnits(double radians);

// Writes one W2D stream: the "(W2D V06.00)" header, opcodes in their binary
// forms where the format has them (coordinates relative to the previous point,
// 16-bit when they fit), the end mark. The stream itself is not compressed:
// the package deflates it, and readers of version 6 streams expect it so.
// Attribute calls that change nothing write nothing.
class Writer {
  public:
    // Definitions, before the geometry.
    // `units`: the 4x4 matrix (row vectors, translation in the last row) from
    // drawing units to logical coordinates, with the name of the unit.
    void DefineUnits(std::string_view name, const std::array<double, 16>& toLogical);
    void DefineView(LogicalPoint low, LogicalPoint high);
    void DefineCreator(std::string_view program);
    void SetColorMap(std::span<const Rgba> map);

    // Rendition attributes.
    void SetColor(Rgba c);
    void SetColorIndex(std::uint8_t index); // into the colour map
    void SetLineWeight(std::int32_t logical);
    void SetLinePattern(int number); // predefined pattern; 1 solid
    // An application pattern of on/off lengths (pixels); ids from 100 up.
    void SetDashPattern(int id, std::span<const std::int32_t> onOff);
    void SetLayer(int number, std::string_view name); // the name goes with the first use
    void SetFill(bool on);
    void SetFont(const TextFont& f);

    // Geometry.
    void Line(LogicalPoint a, LogicalPoint b);
    void Polyline(std::span<const LogicalPoint> pts); // a polygon while fill is on
    void ContourSet(std::span<const std::vector<LogicalPoint>> contours);
    void Circle(LogicalPoint center, std::uint32_t radius);
    // Counter-clockwise from `start` to `end`.
    void CircleArc(LogicalPoint center, std::uint32_t radius, std::uint16_t start,
                   std::uint16_t end);
    // `start` and `end` are parametric angles on the ellipse before its tilt
    // (as in x = major cos t, y = minor sin t); equal: the whole ellipse.
    void Ellipse(LogicalPoint center, std::uint32_t major, std::uint32_t minor, std::uint16_t start,
                 std::uint16_t end, std::uint16_t tilt);
    void Text(LogicalPoint at, std::string_view utf8);

    const Counts& Counted() const { return m_counts; }

    // The stream, closed with its end mark. The writer is spent afterwards.
    std::vector<std::uint8_t> Finish();

  private:
    void Byte(std::uint8_t b) { m_body.push_back(b); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void Ascii(std::string_view s) { m_body.insert(m_body.end(), s.begin(), s.end()); }
    void Count(std::size_t n); // byte count, 0 + 16-bit extension from 256 on
    void Relative32(LogicalPoint p);
    bool FitsRelative16(std::span<const LogicalPoint> pts) const;
    void Relative16(LogicalPoint p);
    void AsciiPolyline(std::span<const LogicalPoint> pts);

    std::vector<std::uint8_t> m_body; // the opcodes; the header goes in front at the end
    LogicalPoint m_last;              // for relative coordinates
    // Current attributes; unset until first written.
    bool m_haveColor = false, m_colorIsIndex = false;
    Rgba m_color;
    std::uint8_t m_colorIndex = 0;
    std::int32_t m_lineWeight = 0;
    int m_linePattern = 1;
    int m_layer = 0;
    bool m_fill = false;
    bool m_haveFont = false;
    TextFont m_font;
    std::vector<int> m_namedLayers, m_definedDashes;
    Counts m_counts;
};

// The text as a W2D string operand: printable ASCII in single quotes, anything
// else as UTF-16 in hex between double quotes. Always quoted: in a binary operand a
// bare word would run into the next opcode.
std::string EncodeString(std::string_view utf8);

} // namespace dwf::w2d
