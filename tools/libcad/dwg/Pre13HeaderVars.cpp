#include "Pre13HeaderVars.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <strings.h>

#include "Pre13Cursor.h"
#include "Pre13Sink.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

// The form of a variable in the file; its DXF groups follow from it.
enum class Kind {
    Real,     // 40
    Angle,    // 50, radians in the file
    Point2,   // 10 20
    Point3,   // 10 20 30
    Extents,  // 3D in both versions, exported 2D by R10
    Int,      // 70, 16 bits
    Byte,     // 70, 8 bits
    Text,     // 1, a fixed field of `size` bytes
    Layer,    // 8, record index
    Style,    // 7, record index
    Linetype, // 6, record index or 255/256 (R10), 0x7ffe/0x7fff (R11)
    Color,    // 62
    Date,     // 40, Julian day and milliseconds, 32 bits each
    Ucs,      // 2, record index, -1 none
    DimStyle, // 2, record index, -1 "*UNNAMED"
    Handle,   // 5, hex; 8 bytes, the most significant first
};
// Which versions store the variable (and export it to DXF).
enum class Span { Both, R10, R11 };

struct Row {
    const char* name;
    size_t offset;
    Kind kind;
    const char* def; // DXF form, points "x,y,z"
    Span span = Span::Both;
    size_t size = 0; // Text: the field's bytes
};
// In stored order. Confirmed against both DXF twins of the corpus.
constexpr std::array<Row, 132> kRows{{
    {"$INSBASE", 0x60, Kind::Point3, "0,0,0"},
    {"$EXTMIN", 0x78, Kind::Extents, "1e20,1e20,1e20"},
    {"$EXTMAX", 0x90, Kind::Extents, "-1e20,-1e20,-1e20"},
    {"$LIMMIN", 0xa8, Kind::Point2, "0,0"},
    {"$LIMMAX", 0xb8, Kind::Point2, "12,9"},
    {"$ORTHOMODE", 0x128, Kind::Int, "0"},
    {"$REGENMODE", 0x12a, Kind::Int, "1"},
    {"$FILLMODE", 0x12c, Kind::Int, "1"},
    {"$QTEXTMODE", 0x12e, Kind::Int, "0"},
    {"$DRAGMODE", 0x130, Kind::Int, "2"},
    {"$LTSCALE", 0x132, Kind::Real, "1"},
    {"$TEXTSIZE", 0x13a, Kind::Real, "0.2"},
    {"$TRACEWID", 0x142, Kind::Real, "0.05"},
    {"$CLAYER", 0x14a, Kind::Layer, "0"},
    {"$LUNITS", 0x164, Kind::Int, "2"},
    {"$LUPREC", 0x166, Kind::Int, "4"},
    {"$AXISMODE", 0x168, Kind::Int, "0"},
    {"$AXISUNIT", 0x16a, Kind::Point2, "0,0"},
    {"$SKETCHINC", 0x17a, Kind::Real, "0.1"},
    {"$FILLETRAD", 0x182, Kind::Real, "0"},
    {"$AUNITS", 0x18a, Kind::Int, "0"},
    {"$AUPREC", 0x18c, Kind::Int, "0"},
    {"$TEXTSTYLE", 0x18e, Kind::Style, "STANDARD"},
    {"$OSMODE", 0x190, Kind::Int, "0"},
    {"$ATTMODE", 0x192, Kind::Int, "1"},
    {"$MENU", 0x194, Kind::Text, "acad", Span::Both, 15},
    {"$DIMSCALE", 0x1a3, Kind::Real, "1"},
    {"$DIMASZ", 0x1ab, Kind::Real, "0.18"},
    {"$DIMEXO", 0x1b3, Kind::Real, "0.0625"},
    {"$DIMDLI", 0x1bb, Kind::Real, "0.38"},
    {"$DIMEXE", 0x1c3, Kind::Real, "0.18"},
    {"$DIMTP", 0x1cb, Kind::Real, "0"},
    {"$DIMTM", 0x1d3, Kind::Real, "0"},
    {"$DIMTXT", 0x1db, Kind::Real, "0.18"},
    {"$DIMCEN", 0x1e3, Kind::Real, "0.09"},
    {"$DIMTSZ", 0x1eb, Kind::Real, "0"},
    {"$DIMTOL", 0x1f3, Kind::Byte, "0"},
    {"$DIMLIM", 0x1f4, Kind::Byte, "0"},
    {"$DIMTIH", 0x1f5, Kind::Byte, "1"},
    {"$DIMTOH", 0x1f6, Kind::Byte, "1"},
    {"$DIMSE1", 0x1f7, Kind::Byte, "0"},
    {"$DIMSE2", 0x1f8, Kind::Byte, "0"},
    {"$DIMTAD", 0x1f9, Kind::Byte, "0"},
    {"$LIMCHECK", 0x1fa, Kind::Byte, "0"},
    {"$ELEVATION", 0x229, Kind::Real, "0"},
    {"$THICKNESS", 0x231, Kind::Real, "0"},
    {"$BLIPMODE", 0x2e3, Kind::Int, "1"},
    {"$DIMZIN", 0x2e5, Kind::Byte, "0"},
    {"$DIMRND", 0x2e6, Kind::Real, "0"},
    {"$DIMDLE", 0x2ee, Kind::Real, "0"},
    {"$DIMBLK", 0x2f6, Kind::Text, "", Span::Both, 33},
    {"$COORDS", 0x319, Kind::Int, "0"},
    {"$CECOLOR", 0x31b, Kind::Color, "256"},
    {"$CELTYPE", 0x31d, Kind::Linetype, "BYLAYER"},
    {"$TDCREATE", 0x31f, Kind::Date, ""},
    {"$TDUPDATE", 0x327, Kind::Date, ""},
    {"$USRTIMER", 0x33f, Kind::Int, "1"},
    {"$SKPOLY", 0x343, Kind::Int, "0"},
    {"$ANGBASE", 0x353, Kind::Angle, "0"},
    {"$ANGDIR", 0x35b, Kind::Int, "0"},
    {"$PDMODE", 0x35d, Kind::Int, "0"},
    {"$PDSIZE", 0x35f, Kind::Real, "0"},
    {"$PLINEWID", 0x367, Kind::Real, "0"},
    {"$USERI1", 0x36f, Kind::Int, "0"},
    {"$USERI2", 0x371, Kind::Int, "0"},
    {"$USERI3", 0x373, Kind::Int, "0"},
    {"$USERI4", 0x375, Kind::Int, "0"},
    {"$USERI5", 0x377, Kind::Int, "0"},
    {"$USERR1", 0x379, Kind::Real, "0"},
    {"$USERR2", 0x381, Kind::Real, "0"},
    {"$USERR3", 0x389, Kind::Real, "0"},
    {"$USERR4", 0x391, Kind::Real, "0"},
    {"$USERR5", 0x399, Kind::Real, "0"},
    {"$DIMALT", 0x3a1, Kind::Byte, "0"},
    {"$DIMALTD", 0x3a2, Kind::Byte, "2"},
    {"$DIMASO", 0x3a3, Kind::Byte, "1"},
    {"$DIMSHO", 0x3a4, Kind::Byte, "1"},
    {"$DIMPOST", 0x3a5, Kind::Text, "", Span::Both, 16},
    {"$DIMAPOST", 0x3b5, Kind::Text, "", Span::Both, 16},
    {"$DIMALTF", 0x3c5, Kind::Real, "25.4"},
    {"$DIMLFAC", 0x3cd, Kind::Real, "1"},
    {"$SPLINESEGS", 0x3d5, Kind::Int, "8"},
    {"$SPLFRAME", 0x3d7, Kind::Int, "0"},
    {"$ATTREQ", 0x3d9, Kind::Int, "1"},
    {"$ATTDIA", 0x3db, Kind::Int, "0"},
    {"$CHAMFERA", 0x3dd, Kind::Real, "0"},
    {"$CHAMFERB", 0x3e5, Kind::Real, "0"},
    {"$MIRRTEXT", 0x3ed, Kind::Int, "1"},
    {"$UCSORG", 0x3fb, Kind::Point3, "0,0,0"},
    {"$UCSXDIR", 0x413, Kind::Point3, "1,0,0", Span::R11},
    {"$UCSYDIR", 0x42b, Kind::Point3, "0,1,0", Span::R11},
    {"$DIMTOFL", 0x47d, Kind::Byte, "0"},
    {"$DIMBLK1", 0x47e, Kind::Text, "", Span::Both, 33},
    {"$DIMBLK2", 0x49f, Kind::Text, "", Span::Both, 33},
    {"$DIMSAH", 0x4c0, Kind::Byte, "0"},
    {"$DIMTIX", 0x4c1, Kind::Byte, "0"},
    {"$DIMSOXD", 0x4c2, Kind::Byte, "0"},
    {"$DIMTVP", 0x4c3, Kind::Real, "0"},
    {"$HANDLING", 0x4ec, Kind::Int, "0"},
    {"$HANDSEED", 0x4ee, Kind::Handle, "0"},
    {"$SURFU", 0x4f6, Kind::Int, "6"},
    {"$SURFV", 0x4f8, Kind::Int, "6"},
    {"$SURFTYPE", 0x4fa, Kind::Int, "6"},
    {"$SURFTAB1", 0x4fc, Kind::Int, "6"},
    {"$SURFTAB2", 0x4fe, Kind::Int, "6"},
    {"$FLATLAND", 0x50a, Kind::Int, "0", Span::R10},
    {"$SPLINETYPE", 0x50c, Kind::Int, "6"},
    {"$UCSNAME", 0x510, Kind::Ucs, ""},
    {"$WORLDVIEW", 0x51c, Kind::Int, "1", Span::R11},
    {"$DIMSTYLE", 0x52c, Kind::DimStyle, "*UNNAMED", Span::R11},
    {"$DIMCLRD", 0x531, Kind::Int, "0", Span::R11},
    {"$DIMCLRE", 0x533, Kind::Int, "0", Span::R11},
    {"$DIMCLRT", 0x535, Kind::Int, "0", Span::R11},
    {"$SHADEDGE", 0x537, Kind::Int, "3", Span::R11},
    {"$SHADEDIF", 0x539, Kind::Int, "70", Span::R11},
    {"$UNITMODE", 0x53d, Kind::Int, "0", Span::R11},
    {"$DIMTFAC", 0x5df, Kind::Real, "1", Span::R11},
    {"$PUCSORG", 0x5e7, Kind::Point3, "0,0,0", Span::R11},
    {"$PUCSXDIR", 0x5ff, Kind::Point3, "1,0,0", Span::R11},
    {"$PUCSYDIR", 0x617, Kind::Point3, "0,1,0", Span::R11},
    {"$PUCSNAME", 0x62f, Kind::Ucs, "", Span::R11},
    {"$TILEMODE", 0x631, Kind::Int, "1", Span::R11},
    {"$PLIMCHECK", 0x633, Kind::Int, "0", Span::R11},
    {"$PEXTMIN", 0x637, Kind::Point3, "1e20,1e20,1e20", Span::R11},
    {"$PEXTMAX", 0x64f, Kind::Point3, "-1e20,-1e20,-1e20", Span::R11},
    {"$PLIMMIN", 0x667, Kind::Point2, "0,0", Span::R11},
    {"$PLIMMAX", 0x677, Kind::Point2, "12,9", Span::R11},
    {"$PINSBASE", 0x687, Kind::Point3, "0,0,0", Span::R11},
    {"$MAXACTVP", 0x6a9, Kind::Int, "16", Span::R11},
    {"$DIMGAP", 0x6ab, Kind::Real, "0.09", Span::R11},
    {"$PELEVATION", 0x6b3, Kind::Real, "0", Span::R11},
    {"$VISRETAIN", 0x6bb, Kind::Int, "0", Span::R11},
}};

// Fixed values the R11 header holds outside the variables above, as the corpus files
// hold them: the six bytes after the version string, the header's counts, the current
// viewport's aspect ratio and the variables no DXF names.
struct FixedField {
    size_t offset;
    uint16_t value;
};
constexpr FixedField kFixed[] = {
    {0x0c, 0x0301}, {0x0e, 0x0500}, {0x10, 0xcd00}, // version byte, part and variable counts
    {0x317, 100},                                   // circle zoom percent
    {0x341, 1},                                     // fast zoom
    {0x50e, 1},                                     // UCS icon
    {0x51e, 5},     {0x520, 1},     {0x14c, 15},    // an older current colour
    {0x55f, 'm'},                                   // the first unit's name
};
// The unit ratios both corpus files hold (the R13 header carries the same four).
constexpr std::pair<size_t, double> kFixedReals[] = {
    {0x53f, 412148564080.0}, {0x547, 1}, {0x54f, 1}, {0x557, 1}};

// The current view, which the header repeats from the active viewport (both corpus files
// hold the same values in both places): offset, the VPORT group, its values, defaults.
struct ViewField {
    size_t offset;
    int group;
    int count;
    std::array<double, 3> def;
    bool angle = false;
};
constexpr ViewField kView[] = {
    {0xc8, 12, 2, {6, 4.5, 0}}, {0xe0, 40, 1, {9}},        {0xea, 14, 2, {1, 1}},
    {0xfa, 13, 2, {0, 0}},      {0x10a, 50, 1, {0}, true}, {0x118, 15, 2, {0, 0}},
    {0x15c, 41, 1, {1.38}},     {0x239, 16, 3, {0, 0, 1}}, {0x443, 17, 3, {0, 0, 0}},
    {0x45b, 42, 1, {50}},       {0x463, 51, 1, {0}, true}, {0x46b, 43, 1, {0}},
    {0x473, 44, 1, {0}},
};

constexpr double kDegrees = 180 / std::numbers::pi;

bool Stored(const Row& r, Pre13Version v) {
    return r.span == Span::Both || (r.span == Span::R10) == (v == Pre13Version::R10);
}

std::string Named(const std::vector<std::string>& names, int i) {
    if (i < 0 || size_t(i) >= names.size())
        throw DwgError("a header variable names a missing record");
    return names[size_t(i)];
}

Tags ReadValue(Pre13Cursor& c, const Row& r, Pre13Version v, const Pre13RecordNames& names) {
    Tags t;
    switch (r.kind) {
    case Kind::Real:
        t.emplace_back(40, c.D());
        break;
    case Kind::Angle:
        t.emplace_back(50, c.D() * kDegrees);
        break;
    case Kind::Point2:
    case Kind::Point3:
    case Kind::Extents: {
        Vec3 p;
        p.x = c.D();
        p.y = c.D();
        bool z = r.kind != Kind::Point2;
        if (z)
            p.z = c.D();
        AppendPoint(t, 10, p, z && !(r.kind == Kind::Extents && v == Pre13Version::R10));
        break;
    }
    case Kind::Int:
        t.emplace_back(70, int(c.I16()));
        break;
    case Kind::Byte:
        t.emplace_back(70, int(c.U8()));
        break;
    case Kind::Text:
        t.emplace_back(1, c.Fixed(r.size));
        break;
    case Kind::Layer:
        t.emplace_back(8, Named(names.layers, c.I16()));
        break;
    case Kind::Style:
        t.emplace_back(7, Named(names.styles, c.I16()));
        break;
    case Kind::Linetype: {
        int i = c.I16();
        const bool byLayer = i == 256 || i == pre13::kLinetypeByLayer;
        const bool byBlock = i == 255 || i == pre13::kLinetypeByBlock;
        t.emplace_back(6, byLayer   ? std::string("BYLAYER")
                          : byBlock ? std::string("BYBLOCK")
                                    : Named(names.linetypes, i));
        break;
    }
    case Kind::Color:
        t.emplace_back(62, int(c.I16()));
        break;
    case Kind::Date: {
        double days = c.U32();
        t.emplace_back(40, days + c.U32() / 86400000.0);
        break;
    }
    case Kind::Ucs: {
        int i = c.I16();
        t.emplace_back(2, i < 0 ? std::string() : Named(names.ucss, i));
        break;
    }
    case Kind::DimStyle: {
        int i = c.I16();
        t.emplace_back(2, i < 0 ? std::string("*UNNAMED") : Named(names.dimstyles, i));
        break;
    }
    case Kind::Handle:
        t.emplace_back(5, FormatHandle(c.BigEndian(8)));
        break;
    }
    return t;
}

// The value of a variable in DXF form: the drawing's, else the row's default.
struct Source {
    const Drawing& d;
    const HeaderVar* var;
    const Row& row;

    double Number(size_t i = 0) const {
        if (var && i < var->values.size())
            return var->values[i].AsDouble();
        const char* p = row.def;
        for (size_t k = 0; k < i && p; ++k)
            if ((p = std::strchr(p, ',')))
                ++p;
        return p ? std::atof(p) : 0;
    }
    std::string Text() const {
        return var && !var->values.empty() ? var->values.front().value : row.def;
    }
};

double Today() {
    using namespace std::chrono;
    double s = duration<double>(system_clock::now().time_since_epoch()).count();
    return 2440587.5 + s / 86400; // Julian date of the Unix epoch
}

void WriteValue(Pre13Sink& out, const Source& s, const Pre13RecordNames& names) {
    switch (s.row.kind) {
    case Kind::Real:
        return out.D(s.Number());
    case Kind::Angle:
        return out.D(s.Number() / kDegrees);
    case Kind::Point2:
        return out.D(s.Number(0)), out.D(s.Number(1));
    case Kind::Point3:
    case Kind::Extents:
        return out.D(s.Number(0)), out.D(s.Number(1)), out.D(s.Number(2));
    case Kind::Int:
    case Kind::Color:
        return out.I16(int(std::lround(s.Number())));
    case Kind::Byte:
        return out.U8(unsigned(std::lround(s.Number())) & 0xff);
    case Kind::Text:
        return out.Fixed(s.Text(), s.row.size);
    case Kind::Layer:
        return out.I16(Pre13IndexOf(names.layers, s.Text(), 0));
    case Kind::Style:
        return out.I16(Pre13IndexOf(names.styles, s.Text(), 0));
    case Kind::Linetype: {
        std::string t = s.Text();
        bool byLayer = strcasecmp(t.c_str(), "BYLAYER") == 0 || t.empty();
        bool byBlock = strcasecmp(t.c_str(), "BYBLOCK") == 0;
        return out.I16(byLayer   ? pre13::kLinetypeByLayer
                       : byBlock ? pre13::kLinetypeByBlock
                                 : Pre13IndexOf(names.linetypes, t, pre13::kLinetypeByLayer));
    }
    case Kind::Date: {
        double v = s.var ? s.Number() : Today();
        double days = std::floor(v);
        out.U32(uint32_t(days));
        return out.U32(uint32_t(std::lround((v - days) * 86400000.0)) % 86400000u);
    }
    case Kind::Ucs:
        return out.I16(Pre13IndexOf(names.ucss, s.Text(), -1));
    case Kind::DimStyle:
        return out.I16(Pre13IndexOf(names.dimstyles, s.Text(), -1));
    case Kind::Handle:
        return out.BigEndian(ParseHandle(s.Text()), 8);
    }
}

} // namespace

int Pre13IndexOf(const std::vector<std::string>& names, std::string_view name, int none) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() &&
            strncasecmp(names[i].c_str(), name.data(), name.size()) == 0)
            return int(i);
    return none;
}

void ReadPre13Header(std::span<const uint8_t> file, Pre13Version v, std::string_view magic,
                     const Pre13RecordNames& names, Drawing& out,
                     std::vector<std::string>& warnings) {
    out.SetHeader("$ACADVER", {Tag(1, std::string(magic))});
    for (const Row& r : kRows) {
        if (!Stored(r, v))
            continue;
        try {
            Pre13Cursor c(file, r.offset, file.size());
            out.SetHeader(r.name, ReadValue(c, r, v, names));
        } catch (const DwgError& e) {
            warnings.push_back(std::string("header variable ") + r.name + ": " + e.what());
        }
    }
}

void WritePre13Header(const Drawing& d, const Pre13RecordNames& names, std::span<uint8_t> header) {
    std::vector<uint8_t> value;
    for (const Row& r : kRows) {
        if (!Stored(r, Pre13Version::R11))
            continue;
        value.clear();
        Pre13Sink out(value);
        WriteValue(out, Source{d, d.FindHeader(r.name), r}, names);
        std::copy(value.begin(), value.end(), header.begin() + long(r.offset));
    }
    const Tags* active = nullptr;
    for (const GenericRecord& v : d.tables.vports.records)
        if (strcasecmp(v.name.c_str(), "*ACTIVE") == 0) {
            active = &v.extra;
            break;
        }
    for (const ViewField& f : kView) {
        value.clear();
        Pre13Sink out(value);
        for (int k = 0; k < f.count; ++k) {
            double v = f.def[size_t(k)];
            for (const Tag& t : active ? *active : Tags{})
                if (t.code == f.group + 10 * k) {
                    v = t.AsDouble();
                    break;
                }
            out.D(f.angle ? v / kDegrees : v);
        }
        std::copy(value.begin(), value.end(), header.begin() + long(f.offset));
    }
    for (auto [at, v] : kFixedReals)
        std::memcpy(header.data() + at, &v, 8);
    for (const FixedField& f : kFixed) {
        header[f.offset] = uint8_t(f.value & 0xff);
        header[f.offset + 1] = uint8_t(f.value >> 8);
    }
}

} // namespace cad::dwg
