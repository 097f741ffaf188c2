#include "W2dCursor.h"
#include "W2dHistoryDecode.h"
#include "archive/Inflate.h"
#include "cad/Hex.h"
#include "dwf/W2dLinePatterns.h"
#include "dwf/W2dOpcodes.h"
#include "dwf/W2dStream.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace dwf::w2d {
namespace {

// Angles in the stream are 65536ths of a full turn.
double TurnDegrees(std::uint32_t v) {
    return v * 360.0 / 65536.0;
}

// A stream may inflate to no more than this, nor nest compression deeper.
constexpr std::size_t MaxInflated = 512u << 20;
constexpr int MaxNesting = 4;
// Nor hold more than this, whatever its bytes claim: memory stays bounded.
constexpr std::size_t MaxPrimitives = 2'000'000, MaxPoints = 20'000'000;

class Reader {
  public:
    Reader(Stream& out, const PrimitiveSink& sink) : m_out(out), m_sink(sink) {
        for (int i = 0; i < 256; ++i)
            m_colorMap[i] = DefaultColor(std::uint8_t(i));
    }

    // Runs the opcodes of `bytes` until their end or the end mark; true at the end mark.
    bool Run(std::string_view bytes, int nesting) {
        Cursor c(bytes);
        while (true) {
            c.SkipSpace();
            if (c.AtEnd())
                return false;
            if (Step(c, nesting))
                return true;
        }
    }

    // What is still kept goes to the sink, if there is one.
    void HandOn() {
        if (!m_sink || m_out.primitives.empty())
            return;
        m_sink(m_out.primitives);
        m_out.primitives.clear();
    }

  private:
    static constexpr std::size_t SinkBatch = 4096;
    Stream& m_out;
    const PrimitiveSink& m_sink;
    Rendition m_rendition;
    Font m_font;
    bool m_fill = false;
    Point m_last;
    std::array<std::uint32_t, 256> m_colorMap{};
    std::size_t m_colorCount = 256;
    std::size_t m_inflated = 0;
    std::size_t m_points = 0;

    void LeftOut(std::string_view what) { ++m_out.leftOut[std::string(what)]; }

    Primitive& Add(Shape shape) {
        if (m_out.primitiveCount >= MaxPrimitives)
            throw Break{"more than " + std::to_string(MaxPrimitives) + " primitives"};
        if (m_sink && m_out.primitives.size() >= SinkBatch)
            HandOn(); // the last one is whole: an opcode fills only the primitive it adds
        ++m_out.primitiveCount;
        Primitive& p = m_out.primitives.emplace_back();
        p.shape = shape;
        p.rendition = m_rendition;
        return p;
    }

    // ---- points
    Point Relative(std::int64_t dx, std::int64_t dy) {
        m_last = {m_last.x + dx, m_last.y + dy};
        return m_last;
    }
    Point ReadPoint(Cursor& c, Coords coords) {
        switch (coords) {
        case Coords::Relative16: {
            std::int64_t dx = c.S16();
            return Relative(dx, c.S16());
        }
        case Coords::Relative32: {
            std::int64_t dx = c.S32();
            return Relative(dx, c.S32());
        }
        default: {
            std::int64_t x = c.Int();
            if (!c.Accept(','))
                throw Break{"a point without its comma at offset " + std::to_string(c.Pos())};
            m_last = {x, c.Int()};
            return m_last;
        }
        }
    }
    void ReadPoints(Cursor& c, Coords coords, std::uint32_t n, std::vector<Point>& out) {
        // A point takes at least 3 bytes however written: no more can be there.
        if (n > c.Left() / 3 + 1)
            throw Break{"a count larger than the stream at offset " + std::to_string(c.Pos())};
        m_points += n;
        if (m_points > MaxPoints)
            throw Break{"more than " + std::to_string(MaxPoints) + " points"};
        out.reserve(out.size() + n);
        for (std::uint32_t i = 0; i < n; ++i)
            out.push_back(ReadPoint(c, coords));
    }
    std::uint32_t ReadCount(Cursor& c, Coords coords) {
        if (coords == Coords::Absolute32) {
            std::int64_t n = c.Int();
            if (n < 0 || n > 0x7FFFFFFF)
                throw Break{"a negative or huge count at offset " + std::to_string(c.Pos())};
            return std::uint32_t(n);
        }
        return c.Count();
    }

    // ---- one opcode; true at the end mark
    bool Step(Cursor& c, int nesting) {
        std::size_t at = c.Pos();
        std::uint8_t byte = c.U8();
        if (byte == '(')
            return ExtendedAscii(c, nesting);
        if (byte == '{') {
            ExtendedBinary(c, nesting);
            return false;
        }
        const Opcode* op = FindSingleByte(byte);
        if (!op) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            throw Break{std::string("unknown opcode ") + hex + " at offset " + std::to_string(at)};
        }
        SingleByte(c, *op);
        return false;
    }

    void SingleByte(Cursor& c, const Opcode& op) {
        Coords coords = op.coords;
        bool ascii = op.form == Form::AsciiByte;
        switch (op.operation) {
        case Operation::DrawLine: {
            std::uint32_t n = op.code == 0x8C ? c.U8() : 1;
            for (std::uint32_t i = 0; i < n; ++i) {
                Primitive& p = Add(Shape::Polyline);
                ReadPoints(c, coords, 2, p.points);
            }
            break;
        }
        case Operation::DrawPolyline: {
            std::uint32_t n = ReadCount(c, coords);
            std::vector<Point> pts;
            ReadPoints(c, coords, n, pts);
            // Fill mode turns three points or more into a polygon.
            Primitive& p = Add(m_fill && n >= 3 ? Shape::Polygon : Shape::Polyline);
            p.points = std::move(pts);
            break;
        }
        case Operation::DrawPolytriangle:
        case Operation::DrawPolymarker:
        case Operation::DrawTexturedPolytriangle: {
            std::uint32_t n = ReadCount(c, coords);
            std::vector<Point> pts;
            ReadPoints(c, coords, n, pts);
            Primitive& p =
                Add(op.operation == Operation::DrawPolymarker ? Shape::Markers : Shape::Triangles);
            p.points = std::move(pts);
            break;
        }
        case Operation::DrawGouraudPolytriangle: {
            std::uint32_t n = c.Count();
            Primitive& p = Add(Shape::Triangles);
            for (std::uint32_t i = 0; i < n; ++i) {
                p.points.push_back(ReadPoint(c, coords));
                p.rendition.rgba = Rgba(c); // the strip takes the colour of its last corner
            }
            break;
        }
        case Operation::DrawContourSet:
            ContourSet(c, coords);
            break;
        case Operation::DrawCircle: {
            Primitive& p = Add(Shape::Arc);
            p.filled = m_fill;
            if (ascii) {
                p.center = ReadPoint(c, coords);
                p.radiusX = p.radiusY = c.Int();
            } else {
                p.center = ReadPoint(c, coords);
                p.radiusX = p.radiusY = coords == Coords::Relative16 ? c.U16() : c.U32();
                if (op.code == 0x92) {
                    p.startDeg = TurnDegrees(c.U16());
                    p.endDeg = TurnDegrees(c.U16());
                }
            }
            break;
        }
        case Operation::DrawEllipse: {
            Primitive& p = Add(Shape::Arc);
            p.filled = m_fill;
            p.center = ReadPoint(c, coords);
            if (ascii) {
                p.radiusX = c.Int();
                if (!c.Accept(','))
                    throw Break{"an ellipse without its radii at offset " +
                                std::to_string(c.Pos())};
                p.radiusY = c.Int();
            } else {
                p.radiusX = c.U32();
                p.radiusY = c.U32();
                p.startDeg = TurnDegrees(c.U16());
                p.endDeg = TurnDegrees(c.U16());
                p.tiltDeg = TurnDegrees(c.U16());
            }
            break;
        }
        case Operation::DrawBezier: {
            std::uint32_t n = c.Count();
            Primitive& p = Add(Shape::Bezier);
            ReadPoints(c, coords, 1 + 3 * n, p.points);
            break;
        }
        case Operation::DrawText:
            BinaryText(c, op.code == 0x18);
            break;
        case Operation::SetColor:
            if (op.code == 0x03) {
                m_rendition.rgba = Rgba(c);
            } else {
                std::int64_t i = ascii ? c.Int() : c.U8();
                SetIndexedColor(i);
            }
            break;
        case Operation::SetFillOn:
            m_fill = true;
            break;
        case Operation::SetFillOff:
            m_fill = false;
            break;
        case Operation::SetVisibilityOn:
            m_rendition.visible = true;
            break;
        case Operation::SetVisibilityOff:
            m_rendition.visible = false;
            break;
        case Operation::SetLineWeight:
            m_rendition.lineWeight = c.S32();
            break;
        case Operation::SetLayer: {
            std::uint32_t n = c.U8();
            m_rendition.layer = int(n ? n : 256u + c.U16());
            break;
        }
        case Operation::SetFont:
            BinaryFont(c);
            break;
        case Operation::SetCurrentPoint:
            m_last = {c.S32(), c.S32()};
            break;
        case Operation::SetObjectNode:
            if (op.code == 'n')
                c.S16();
            else if (op.code == 'N')
                c.U32();
            break;
        case Operation::SetMarkerGlyph:
            ascii ? void(c.Int()) : void(c.U16());
            break;
        case Operation::SetMarkerSize:
            ascii ? void(c.Int()) : void(c.U32());
            break;
        case Operation::SetLinePattern: {
            std::uint32_t n = c.Count();
            std::string_view name = LinePatternName(int(n));
            m_rendition.linePattern = n == 1         ? ""
                                      : name.empty() ? "number " + std::to_string(n)
                                                     : std::string(name);
            break;
        }
        default:
            throw Break{"opcode " + std::string(op.name) + " cannot be read"};
        }
    }

    // Four bytes red, green, blue, alpha as 0xRRGGBBAA.
    static std::uint32_t Rgba(Cursor& c) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = v << 8 | c.U8();
        return v;
    }

    void SetIndexedColor(std::int64_t i) {
        if (i < 0 || std::size_t(i) >= m_colorCount)
            LeftOut("colour index outside the colour map");
        else
            m_rendition.rgba = m_colorMap[std::size_t(i)];
    }

    void ContourSet(Cursor& c, Coords coords) {
        std::uint32_t contours = ReadCount(c, coords);
        if (contours > c.Left())
            throw Break{"a contour count larger than the stream"};
        Primitive& p = Add(Shape::ContourSet);
        std::uint64_t total = 0;
        for (std::uint32_t i = 0; i < contours; ++i) {
            p.contourSizes.push_back(ReadCount(c, coords));
            total += p.contourSizes.back();
        }
        if (total > c.Left())
            throw Break{"a contour set with more points than the stream holds"};
        ReadPoints(c, coords, std::uint32_t(total), p.points);
    }

    // ---- text and fonts
    // Binary opcodes spell their strings as the readable ones do.
    std::string BinaryString(Cursor& c) { return c.Text(); }
    void BinaryText(Cursor& c, bool advanced) {
        Point at = ReadPoint(c, Coords::Relative32);
        std::string text = BinaryString(c);
        if (advanced) {
            for (int list = 0; list < 3; ++list) { // overscore, underscore, reserved
                std::uint32_t n = c.Count();
                for (std::uint32_t i = 1; i < n; ++i)
                    c.Count();
            }
            for (int i = 0; i < 8; ++i)
                c.S32(); // the bounds
        }
        AddText(at, std::move(text));
    }
    void AddText(Point at, std::string text) {
        Primitive& p = Add(Shape::Text);
        p.points = {at};
        p.text = std::move(text);
        p.font = m_font;
    }
    void BinaryFont(Cursor& c) {
        std::uint16_t fields = c.U16();
        if (fields & 0x0001)
            m_font.name = BinaryString(c);
        if (fields & 0x0002)
            c.U8(); // charset
        if (fields & 0x0004)
            c.U8(); // pitch
        if (fields & 0x0008)
            c.U8(); // family
        if (fields & 0x0010)
            c.U8(); // style
        if (fields & 0x0020)
            m_font.height = c.U32();
        if (fields & 0x0040)
            m_font.rotation = TurnDegrees(c.U16());
        if (fields & 0x0080)
            m_font.widthScale = c.U16() / 1024.0;
        if (fields & 0x0100)
            c.U16(); // spacing
        if (fields & 0x0200)
            m_font.oblique = TurnDegrees(c.U16());
        if (fields & 0x0400)
            m_font.flags = c.U32();
    }
    void AsciiFont(Cursor& c) {
        while (c.Accept('(')) {
            std::string field = c.Name();
            if (field == "Name")
                m_font.name = c.Text();
            else if (field == "Height")
                m_font.height = c.Int();
            else if (field == "Rotation")
                m_font.rotation = TurnDegrees(std::uint32_t(c.Int()));
            else if (field == "Widthscale")
                m_font.widthScale = c.Int() / 1024.0;
            else if (field == "Oblique")
                m_font.oblique = TurnDegrees(std::uint32_t(c.Int()));
            else if (field == "Flags")
                m_font.flags = std::uint32_t(c.Int());
            c.SkipToClose();
        }
    }

    // ---- images
    void AsciiImage(Cursor& c, bool png) {
        std::string format = c.Text();
        c.Int(); // identifier
        Primitive& p = Add(Shape::Image);
        std::int64_t cols = c.Int();
        c.Accept(',');
        std::int64_t rows = c.Int();
        p.image.columns = std::uint32_t(std::max<std::int64_t>(0, cols));
        p.image.rows = std::uint32_t(std::max<std::int64_t>(0, rows));
        ReadPoints(c, Coords::Absolute32, 2, p.points);
        for (char& x : format)
            x = char(std::tolower(std::uint8_t(x)));
        p.image.format = png && format == "png" ? "png" : png ? "group4" : format;
        while (true) {
            c.SkipSpace();
            if (c.Peek() == ')')
                break;
            if (c.Peek() != '(') {
                c.Int(); // colour map size
                continue;
            }
            c.Get();
            c.SkipSpace();
            if (c.Peek() < '0' || c.Peek() > '9') {
                std::string nested = c.Name();
                if (nested == "Colormap" || nested == "ColorMap")
                    ReadAsciiColors(c, p.image.colors);
                c.SkipToClose();
                continue;
            }
            std::int64_t size = c.Int();
            if (size < 0 || std::uint64_t(size) * 2 > c.Left())
                throw Break{"image data larger than the stream"};
            p.image.data.reserve(std::size_t(size));
            for (std::int64_t i = 0; i < size; ++i) {
                c.SkipSpace();
                int hi = Hex(c.Get());
                c.SkipSpace();
                int lo = Hex(c.Get());
                p.image.data += char(hi << 4 | lo);
            }
            c.SkipToClose();
        }
    }
    static int Hex(char ch) {
        int d = cad::HexDigit(ch);
        if (d < 0)
            throw Break{"damaged hexadecimal image data"};
        return d;
    }
    void ReadAsciiColors(Cursor& c, std::vector<std::uint32_t>& out) {
        std::int64_t n = c.Int();
        if (n < 0 || n > 256)
            throw Break{"a colour map of " + std::to_string(n) + " colours"};
        out.clear();
        for (std::int64_t i = 0; i < n; ++i)
            out.push_back(AsciiRgba(c));
    }
    std::uint32_t AsciiRgba(Cursor& c) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            if (k)
                c.Accept(',');
            v = v << 8 | std::uint32_t(std::clamp<std::int64_t>(c.Int(), 0, 255));
        }
        return v;
    }
    void BinaryImage(Cursor& c, std::uint16_t code) {
        Primitive& p = Add(Shape::Image);
        p.image.columns = c.U16();
        p.image.rows = c.U16();
        std::int64_t x1 = c.S32(), y1 = c.S32(), x2 = c.S32(), y2 = c.S32();
        p.points = {{x1, y1}, {x2, y2}};
        c.S32(); // identifier
        static constexpr std::string_view formats[] = {
            "",     "",     "bitonal", "group3x", "indexed", "mapped", "rgb",
            "rgba", "jpeg", "group4",  "",        "",        "png",    "group4"};
        p.image.format = code < std::size(formats) ? formats[code] : "";
        if (code == 0x0002 || code == 0x0003 || code == 0x0005) {
            std::uint32_t n = c.U8();
            n = n ? n : 256;
            for (std::uint32_t i = 0; i < n; ++i)
                p.image.colors.push_back(Rgba(c));
        } else if (code == 0x0009 || code == 0x000C) {
            c.S32(); // colour map size (none in use)
        }
        std::uint32_t size = c.U32();
        p.image.data.assign(c.Take(size));
    }

    // ---- extended opcodes
    bool ExtendedAscii(Cursor& c, int nesting) {
        std::size_t at = c.Pos() - 1;
        std::string name = c.Name();
        const Opcode* op = FindExtendedAscii(name);
        if (!op) {
            LeftOut("(" + name);
            c.SkipToClose();
            return false;
        }
        switch (op->operation) {
        case Operation::EndOfDwf:
            c.SkipToClose();
            return true;
        case Operation::SetColor:
            m_rendition.rgba = AsciiRgba(c);
            break;
        case Operation::SetColorMap: {
            std::vector<std::uint32_t> colors;
            ReadAsciiColors(c, colors);
            SetColorMap(colors);
            break;
        }
        case Operation::SetLayer: {
            m_rendition.layer = int(std::clamp<std::int64_t>(c.Int(), 0, 1 << 30));
            c.SkipSpace();
            if (c.Peek() != ')')
                m_out.layerNames[m_rendition.layer] = c.Text();
            break;
        }
        case Operation::SetLineWeight:
            m_rendition.lineWeight = c.Int();
            break;
        case Operation::SetLinePattern:
            m_rendition.linePattern = c.Text();
            if (m_rendition.linePattern == LinePatternName(1))
                m_rendition.linePattern.clear();
            break;
        case Operation::SetDashPattern: {
            // The application's own pattern of pixels on and off; -1 ends it.
            std::int64_t id = c.Int();
            m_rendition.linePattern = id < 0 ? "" : "dashes #" + std::to_string(id);
            break;
        }
        case Operation::DrawContourSet:
            ContourSet(c, Coords::Absolute32);
            break;
        case Operation::DrawCircle: {
            Primitive& p = Add(Shape::Arc);
            p.filled = m_fill;
            p.center = ReadPoint(c, Coords::Absolute32);
            p.radiusX = p.radiusY = c.Int();
            std::int64_t start = c.Int();
            c.Accept(',');
            p.startDeg = TurnDegrees(std::uint32_t(start));
            p.endDeg = TurnDegrees(std::uint32_t(c.Int()));
            break;
        }
        case Operation::DrawEllipse: {
            Primitive& p = Add(Shape::Arc);
            p.filled = m_fill;
            p.center = ReadPoint(c, Coords::Absolute32);
            p.radiusX = c.Int();
            c.Accept(',');
            p.radiusY = c.Int();
            std::int64_t start = c.Int();
            c.Accept(',');
            p.startDeg = TurnDegrees(std::uint32_t(start));
            p.endDeg = TurnDegrees(std::uint32_t(c.Int()));
            p.tiltDeg = TurnDegrees(std::uint32_t(c.Int()));
            break;
        }
        case Operation::DrawBezier: {
            // The count is of cubic segments, after the start point, as in binary.
            std::uint32_t n = ReadCount(c, Coords::Absolute32);
            if (n > c.Left())
                throw Break{"a curve count larger than the stream"};
            Primitive& p = Add(Shape::Bezier);
            ReadPoints(c, Coords::Absolute32, 1 + 3 * n, p.points);
            break;
        }
        case Operation::DrawText: {
            Point pos = ReadPoint(c, Coords::Absolute32);
            AddText(pos, c.Text());
            break;
        }
        case Operation::SetFont:
            AsciiFont(c);
            break;
        case Operation::DrawImage:
        case Operation::DrawPngGroup4Image:
            AsciiImage(c, op->operation == Operation::DrawPngGroup4Image);
            break;
        case Operation::DefineUnits:
            Units(c, true);
            break;
        case Operation::SetViewport:
            // The viewport's clip is not drawing content; its units are.
            while (true) {
                c.SkipSpace();
                char ch = c.Peek();
                if (ch == ')')
                    break;
                if (ch == '(') {
                    c.Get();
                    std::string nested = c.Name();
                    if (nested == "Units")
                        Units(c, false);
                    c.SkipToClose();
                } else if (ch == '\'' || ch == '"') {
                    c.Text();
                } else {
                    c.Get();
                }
            }
            break;
        case Operation::DefineEncryption:
        case Operation::DefinePassword: {
            c.SkipSpace();
            std::string value = c.Peek() == ')' ? "" : c.Text();
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            if (!value.empty() && value != "None")
                m_out.encrypted = true;
            throw Break{"the stream is encrypted or password-protected (offset " +
                        std::to_string(at) + ")"};
            break;
        }
        case Operation::SetLineStyle:
        case Operation::DefinePlotOptimized:
        case Operation::DefineView:
        case Operation::DefineNamedView:
        case Operation::DefineBackground:
        case Operation::DefineInkedArea:
        case Operation::DefinePlotInfo:
        case Operation::BlockRef:
        case Operation::Directory:
        case Operation::DefineAuthor:
        case Operation::DefineCreator:
        case Operation::DefineCreated:
        case Operation::DefineModified:
        case Operation::DefineSourceCreated:
        case Operation::DefineSourceModified:
        case Operation::DefineSourceFilename:
        case Operation::DefineDescription:
        case Operation::DefineComment:
        case Operation::DefineCopyright:
        case Operation::DefineKeywords:
        case Operation::DefineDrawingInfo:
        case Operation::DefineGuid:
        case Operation::DefineGuidList:
        case Operation::DefineFileTime:
        case Operation::DefineBlockMeaning:
        case Operation::DefineOrientation:
        case Operation::DefineAlignment:
        case Operation::SetCodePage:
        case Operation::SetObjectNode:
        case Operation::GroupBegin:
        case Operation::GroupEnd:
            break; // how it is drawn or described, not what
        default:
            LeftOut("(" + name);
            break;
        }
        c.SkipToClose();
        return false;
    }

    // The stream's own units give its drawing units; a viewport's count only
    // while every viewport agrees (each may show the drawing at its own scale).
    void Units(Cursor& c, bool stream) {
        std::string name = c.Text();
        Matrix m{};
        if (!c.Accept('('))
            throw Break{"a units transform without its matrix"};
        for (int row = 0; row < 4; ++row) {
            if (!c.Accept('('))
                throw Break{"a units transform without its matrix"};
            for (int col = 0; col < 4; ++col)
                m[std::size_t(row * 4 + col)] = c.Float();
            c.SkipToClose();
        }
        c.SkipToClose();
        if (stream || !m_streamUnits) {
            if (!stream && m_out.hasUnits && (m != m_out.units || name != m_out.unitsName))
                m_viewportsDisagree = true;
            m_streamUnits = m_streamUnits || stream;
            m_out.units = m;
            m_out.unitsName = name;
            m_out.hasUnits = true;
        }
    }

  public:
    // Viewports at different scales and no units of the stream's own: the
    // sheet's paper is the only common measure.
    void Finish() {
        if (m_viewportsDisagree && !m_streamUnits) {
            m_out.hasUnits = false;
            m_out.units = IdentityMatrix;
            m_out.unitsName.clear();
            LeftOut("viewport units (viewports at different scales: drawn in paper units)");
        }
    }

  private:
    bool m_streamUnits = false, m_viewportsDisagree = false;

    void SetColorMap(const std::vector<std::uint32_t>& colors) {
        m_colorCount = colors.size();
        std::copy(colors.begin(), colors.end(), m_colorMap.begin());
    }

    void ExtendedBinary(Cursor& c, int nesting) {
        std::size_t at = c.Pos() - 1;
        std::uint32_t length = c.U32();
        std::size_t start = c.Pos();
        std::uint16_t code = c.U16();
        const Opcode* op = FindExtendedBinary(code);
        if (op && op->operation == Operation::ZlibCompressedData) {
            Inflated(c, length, nesting);
            return;
        }
        if (op && op->operation == Operation::CompressedData && length == 0) {
            // Of unknown length: the data ends itself with its zero code.
            Cursor rest(c.Bytes().substr(c.Pos()));
            c.Seek(c.Pos() + Decoded(rest, nesting));
            c.Accept('}');
            return;
        }
        if (length < 3 || length > c.Left() + 2)
            throw Break{"a binary opcode whose length runs past the stream at offset " +
                        std::to_string(at)};
        Cursor body(c.Bytes().substr(c.Pos(), length - 3));
        if (!op) {
            LeftOut("binary opcode " + std::to_string(code));
        } else if (op->operation == Operation::DrawImage ||
                   op->operation == Operation::DrawPngGroup4Image) {
            BinaryImage(body, code);
        } else if (op->operation == Operation::SetColorMap) {
            std::uint32_t n = body.U8();
            n = n ? n : 256;
            std::vector<std::uint32_t> colors;
            for (std::uint32_t i = 0; i < n; ++i)
                colors.push_back(Rgba(body));
            SetColorMap(colors);
        } else if (op->operation == Operation::DefineEncryption ||
                   op->operation == Operation::DefinePassword) {
            m_out.encrypted = true;
            throw Break{"the stream is encrypted or password-protected (offset " +
                        std::to_string(at) + ")"};
        } else if (op->operation == Operation::CompressedData) {
            Decoded(body, nesting);
        }
        c.Seek(start + length);
    }

    // The stream's own compression: decoded, then run; returns the bytes it took.
    std::size_t Decoded(Cursor& body, int nesting) {
        if (nesting >= MaxNesting)
            throw Break{"compressed data nested too deeply"};
        std::string out, why;
        std::size_t used = 0;
        std::string_view in = body.Bytes().substr(body.Pos());
        std::size_t room = m_inflated < MaxInflated ? MaxInflated - m_inflated : 0;
        bool ok = HistoryDecode(in, room, out, used, why);
        m_inflated += out.size();
        if (Run(out, nesting + 1))
            throw EndSeen{};
        if (!ok)
            throw Break{why};
        return used;
    }

    void Inflated(Cursor& c, std::uint32_t length, int nesting) {
        if (nesting >= MaxNesting)
            throw Break{"compressed data nested too deeply"};
        // A length of 0 means the writer did not know it: the zlib stream ends itself.
        std::string_view in = c.Bytes().substr(c.Pos());
        if (length >= 3 && length - 2 <= in.size())
            in = in.substr(0, length - 2);
        std::string out;
        std::size_t used = 0;
        std::size_t room = m_inflated < MaxInflated ? MaxInflated - m_inflated : 0;
        archive::InflateResult result = archive::Inflate(in, false, room, out, used);
        m_inflated += out.size();
        // What did inflate runs first, even when the compressed data breaks off.
        bool ended = Run(out, nesting + 1);
        if (ended)
            throw EndSeen{};
        if (result != archive::InflateResult::Done)
            throw Break{result == archive::InflateResult::TooLarge
                            ? "compressed data inflates beyond " +
                                  std::to_string(MaxInflated >> 20) + " MiB"
                            : "compressed data is damaged or breaks off"};
        c.Seek(c.Pos() + used);
        c.Accept('}');
    }

  public:
    // The end mark met inside compressed data ends the whole stream.
    struct EndSeen {};
};

} // namespace

bool ReadW2d(std::string_view bytes, Stream& out, std::string& error, const PrimitiveSink& sink) {
    out = {};
    if (bytes.size() < 12 || (bytes.substr(0, 6) != "(W2D V" && bytes.substr(0, 6) != "(DWF V") ||
        bytes[8] != '.' || bytes[11] != ')') {
        error = "not a W2D stream (no \"(W2D Vnn.nn)\" header)";
        return false;
    }
    out.version = std::atoi(std::string(bytes.substr(6, 2)).c_str()) * 100 +
                  std::atoi(std::string(bytes.substr(9, 2)).c_str());
    Reader reader(out, sink);
    // A newer major revision may hold opcodes this reader reads past or misreads.
    if (out.version >= 700)
        ++out.leftOut["opcodes of stream version " + std::string(bytes.substr(6, 5)) +
                      " this reader may not know"];
    try {
        out.complete = reader.Run(bytes.substr(12), 0);
        if (!out.complete)
            out.breakReason = "the stream ends without its end mark";
    } catch (const Reader::EndSeen&) {
        out.complete = true;
    } catch (const Break& b) {
        out.complete = false;
        out.breakReason = b.why;
    }
    reader.Finish();
    reader.HandOn();
    return true;
}

} // namespace dwf::w2d
