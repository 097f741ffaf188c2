#include "dwf/W2dWriter.h"
#include "dwf/Utf.h"
#include "dwf/W2dOpcodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace dwf::w2d {
namespace {

constexpr std::string_view kHeader = "(W2D V06.00)";
// Largest count the binary forms hold: one byte, or zero and 16 bits above 255.
constexpr std::size_t kMaxBinaryCount = 255 + 65536;

std::uint8_t OpByte(Operation op, Form form, Coords coords = Coords::None) {
    return std::uint8_t(FindForm(op, form, coords)->code);
}
// Single-byte opcodes that share operation, form and width with another, by their label.
std::uint8_t OpByte(std::string_view label) {
    for (const Opcode& op : Opcodes())
        if ((op.form == Form::AsciiByte || op.form == Form::BinaryByte) && op.name == label)
            return std::uint8_t(op.code);
    throw std::logic_error("no opcode labelled " + std::string(label));
}
std::string_view Name(Operation op) {
    return FindForm(op, Form::ExtendedAscii)->name;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v == 0 ? 0.0 : v);
    return buf;
}

} // namespace

std::uint16_t AngleUnits(double radians) {
    double turns = radians / (2 * std::numbers::pi);
    turns -= std::floor(turns);
    return std::uint16_t(std::lround(turns * 65536.0) & 0xFFFF);
}

std::string EncodeString(std::string_view utf8) {
    bool ascii = std::ranges::all_of(utf8, [](char c) { return c >= ' ' && c < 0x7F; });
    if (ascii) {
        std::string out = "'";
        for (char c : utf8) {
            if (c == '\'' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "'";
    }
    std::string out = "\"";
    char hex[8];
    for (char16_t u : dwf::Utf8ToUtf16(utf8)) {
        std::snprintf(hex, sizeof hex, "%04X", unsigned(u));
        out += hex;
    }
    return out + "\"";
}

void Writer::U16(std::uint16_t v) {
    Byte(v & 0xFF);
    Byte(v >> 8);
}
void Writer::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        Byte((v >> (8 * i)) & 0xFF);
}

void Writer::Count(std::size_t n) {
    if (n > 0 && n < 256) {
        Byte(std::uint8_t(n));
        return;
    }
    Byte(0);
    U16(std::uint16_t(n - 256));
}

void Writer::Relative32(LogicalPoint p) {
    U32(std::uint32_t(std::int64_t(p.x) - m_last.x));
    U32(std::uint32_t(std::int64_t(p.y) - m_last.y));
    m_last = p;
}

void Writer::Relative16(LogicalPoint p) {
    U16(std::uint16_t(std::int16_t(p.x - m_last.x)));
    U16(std::uint16_t(std::int16_t(p.y - m_last.y)));
    m_last = p;
}

bool Writer::FitsRelative16(std::span<const LogicalPoint> pts) const {
    LogicalPoint last = m_last;
    for (LogicalPoint p : pts) {
        std::int64_t dx = std::int64_t(p.x) - last.x, dy = std::int64_t(p.y) - last.y;
        if (dx < INT16_MIN || dx > INT16_MAX || dy < INT16_MIN || dy > INT16_MAX)
            return false;
        last = p;
    }
    return true;
}

void Writer::DefineUnits(std::string_view name, const std::array<double, 16>& m) {
    std::string s =
        "(" + std::string(Name(Operation::DefineUnits)) + " " + EncodeString(name) + " (";
    for (int r = 0; r < 4; ++r) {
        s += "(";
        for (int c = 0; c < 4; ++c)
            s += Number(m[r * 4 + c]) + (c < 3 ? " " : "");
        s += ")";
    }
    Ascii(s + "))\n");
}

void Writer::DefineView(LogicalPoint low, LogicalPoint high) {
    Ascii("(" + std::string(Name(Operation::DefineView)) + " " + std::to_string(low.x) + "," +
          std::to_string(low.y) + " " + std::to_string(high.x) + "," + std::to_string(high.y) +
          ")\n");
}

void Writer::DefineCreator(std::string_view program) {
    Ascii("(" + std::string(Name(Operation::DefineCreator)) + " " + EncodeString(program) + ")\n");
}

void Writer::SetColorMap(std::span<const Rgba> map) {
    std::string s =
        "(" + std::string(Name(Operation::SetColorMap)) + " " + std::to_string(map.size());
    for (Rgba c : map)
        s += " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
             "," + std::to_string(c.a);
    Ascii(s + ")\n");
    m_haveColor = false; // an index may now name another colour
}

void Writer::SetColor(Rgba c) {
    if (m_haveColor && !m_colorIsIndex && m_color == c)
        return;
    Byte(OpByte(Operation::SetColor, Form::BinaryByte, Coords::None));
    Byte(c.r);
    Byte(c.g);
    Byte(c.b);
    Byte(c.a);
    ++m_counts.colorChanges;
    m_haveColor = true;
    m_colorIsIndex = false;
    m_color = c;
}

void Writer::SetColorIndex(std::uint8_t index) {
    if (m_haveColor && m_colorIsIndex && m_colorIndex == index)
        return;
    Byte(OpByte("c"));
    Byte(index);
    ++m_counts.colorChanges;
    m_haveColor = true;
    m_colorIsIndex = true;
    m_colorIndex = index;
}

void Writer::SetLineWeight(std::int32_t logical) {
    if (logical == m_lineWeight)
        return;
    Byte(OpByte(Operation::SetLineWeight, Form::BinaryByte));
    U32(std::uint32_t(logical));
    ++m_counts.lineWeights;
    m_lineWeight = logical;
}

void Writer::SetLinePattern(int number) {
    if (number == m_linePattern)
        return;
    Byte(OpByte(Operation::SetLinePattern, Form::BinaryByte));
    Count(std::size_t(number));
    m_linePattern = number;
}

void Writer::SetDashPattern(int id, std::span<const std::int32_t> onOff) {
    if (id == m_linePattern)
        return;
    std::string s = "(" + std::string(Name(Operation::SetDashPattern)) + " " + std::to_string(id);
    if (std::ranges::find(m_definedDashes, id) == m_definedDashes.end()) {
        for (std::size_t i = 0; i < onOff.size(); ++i)
            s += (i % 2 ? "," : " ") + std::to_string(onOff[i]);
        m_definedDashes.push_back(id);
    }
    Ascii(s + ")\n");
    m_linePattern = id;
}

void Writer::SetLayer(int number, std::string_view name) {
    if (number == m_layer)
        return;
    if (std::ranges::find(m_namedLayers, number) == m_namedLayers.end()) {
        Ascii("(" + std::string(Name(Operation::SetLayer)) + " " + std::to_string(number) + " " +
              EncodeString(name) + ")\n");
        m_namedLayers.push_back(number);
        ++m_counts.layers;
    } else {
        Byte(OpByte(Operation::SetLayer, Form::BinaryByte));
        Count(std::size_t(number));
    }
    m_layer = number;
    ++m_counts.layerChanges;
}

void Writer::SetFill(bool on) {
    if (on == m_fill)
        return;
    Byte(OpByte(on ? "F" : "f"));
    m_fill = on;
}

void Writer::SetFont(const TextFont& f) {
    if (m_haveFont && f == m_font)
        return;
    std::string s = "(" + std::string(Name(Operation::SetFont));
    s += " (Name " + EncodeString(f.name.empty() ? "Arial" : f.name) + ")";
    s += " (Charset " + std::to_string(f.charset) + ")";
    if (f.bold || f.italic)
        s += std::string(" (Style") + (f.bold ? " bold" : "") + (f.italic ? " italic" : "") + ")";
    s += " (Height " + std::to_string(f.height) + ")";
    s += " (Rotation " + std::to_string(f.rotation) + ")";
    s += " (Widthscale " + std::to_string(f.widthScale) + ")";
    s += " (Oblique " + std::to_string(f.oblique) + ")";
    s += " (Flags " + std::to_string(f.flags) + ")";
    Ascii(s + ")\n");
    m_haveFont = true;
    ++m_counts.fonts;
    m_font = f;
}

void Writer::Line(LogicalPoint a, LogicalPoint b) {
    ++m_counts.lines;
    const LogicalPoint pts[] = {a, b};
    if (FitsRelative16(pts)) {
        Byte(OpByte(Operation::DrawLine, Form::BinaryByte, Coords::Relative16));
        Relative16(a);
        Relative16(b);
    } else {
        Byte(OpByte(Operation::DrawLine, Form::BinaryByte, Coords::Relative32));
        Relative32(a);
        Relative32(b);
    }
}

void Writer::AsciiPolyline(std::span<const LogicalPoint> pts) {
    ++m_counts.polygons; // only fills come here
    // The readable form has no limit on the count.
    std::string s = std::string(1, char(OpByte("P"))) + " " + std::to_string(pts.size());
    for (LogicalPoint p : pts)
        s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    Ascii(s + "\n");
    m_last = pts.back();
}

void Writer::Polyline(std::span<const LogicalPoint> pts) {
    if (pts.size() < (m_fill ? 3u : 2u)) // a fill needs an area
        return;
    if (pts.size() == 2) {
        Line(pts[0], pts[1]);
        return;
    }
    if (pts.size() > kMaxBinaryCount) {
        if (m_fill) {
            AsciiPolyline(pts);
            return;
        }
        // An open line is the same drawn in pieces that share their ends.
        for (std::size_t i = 0; i + 1 < pts.size(); i += kMaxBinaryCount - 1)
            Polyline(pts.subspan(i, std::min(kMaxBinaryCount, pts.size() - i)));
        return;
    }
    ++(m_fill ? m_counts.polygons : m_counts.polylines);
    const bool short16 = FitsRelative16(pts);
    Byte(OpByte(Operation::DrawPolyline, Form::BinaryByte,
                short16 ? Coords::Relative16 : Coords::Relative32));
    Count(pts.size());
    for (LogicalPoint p : pts)
        short16 ? Relative16(p) : Relative32(p);
}

void Writer::ContourSet(std::span<const std::vector<LogicalPoint>> contours) {
    std::vector<std::span<const LogicalPoint>> kept;
    std::vector<LogicalPoint> all;
    for (const auto& c : contours) {
        if (c.size() < 3)
            continue;
        kept.emplace_back(c);
        all.insert(all.end(), c.begin(), c.end());
    }
    if (kept.empty())
        return;
    ++m_counts.contourSets;
    const bool binary = kept.size() <= kMaxBinaryCount && std::ranges::all_of(kept, [](auto c) {
                            return c.size() <= kMaxBinaryCount;
                        });
    if (!binary) {
        std::string s =
            "(" + std::string(Name(Operation::DrawContourSet)) + " " + std::to_string(kept.size());
        for (auto c : kept)
            s += " " + std::to_string(c.size());
        for (LogicalPoint p : all)
            s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        Ascii(s + ")\n");
        m_last = all.back();
        return;
    }
    const bool short16 = FitsRelative16(all);
    Byte(OpByte(Operation::DrawContourSet, Form::BinaryByte,
                short16 ? Coords::Relative16 : Coords::Relative32));
    Count(kept.size());
    for (auto c : kept)
        Count(c.size());
    for (LogicalPoint p : all)
        short16 ? Relative16(p) : Relative32(p);
}

void Writer::Circle(LogicalPoint center, std::uint32_t radius) {
    ++m_counts.circles;
    const LogicalPoint pts[] = {center};
    if (FitsRelative16(pts) && radius <= 0xFFFF) {
        Byte(OpByte(Operation::DrawCircle, Form::BinaryByte, Coords::Relative16));
        Relative16(center);
        U16(std::uint16_t(radius));
    } else {
        Byte(OpByte("r"));
        Relative32(center);
        U32(radius);
    }
}

void Writer::CircleArc(LogicalPoint center, std::uint32_t radius, std::uint16_t start,
                       std::uint16_t end) {
    ++m_counts.circularArcs;
    Byte(OpByte("0x92"));
    Relative32(center);
    U32(radius);
    U16(start);
    U16(end);
}

void Writer::Ellipse(LogicalPoint center, std::uint32_t major, std::uint32_t minor,
                     std::uint16_t start, std::uint16_t end, std::uint16_t tilt) {
    ++(start == end ? m_counts.ellipses : m_counts.ellipticalArcs);
    Byte(OpByte(Operation::DrawEllipse, Form::BinaryByte, Coords::Relative32));
    Relative32(center);
    U32(major);
    U32(minor);
    U16(start);
    U16(end);
    U16(tilt);
}

void Writer::Text(LogicalPoint at, std::string_view utf8) {
    if (utf8.empty())
        return;
    ++m_counts.texts;
    Byte(OpByte("x"));
    Relative32(at);
    Ascii(EncodeString(utf8));
}

std::vector<std::uint8_t> Writer::Finish() {
    Ascii("(" + std::string(Name(Operation::EndOfDwf)) + ")");
    m_body.insert(m_body.begin(), kHeader.begin(), kHeader.end());
    return std::move(m_body);
}

} // namespace dwf::w2d
