#include "Pre13Entities.h"

#include <array>
#include <numbers>
#include <strings.h>
#include <type_traits>
#include <utility>

#include "Checksums.h"
#include "Pre13Cursor.h"
#include "Pre13Xdata.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

using namespace pre13;

UnknownEntity Named(std::string dxfName) {
    UnknownEntity u;
    u.dxfName = std::move(dxfName);
    return u;
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The fields of one entity after the common part. `opts` says which optional
// fields follow; kFlat makes the points 2D at the entity's elevation.
struct Fields {
    Pre13Cursor& c;
    const Pre13Context& ctx;
    unsigned opts;
    bool flat;
    double elevation = 0;

    bool Opt(unsigned bit) const { return opts & bit; }
    double D() { return c.D(); }
    double Angle() { return Degrees(c.D()); }
    Vec3 P2() {
        double x = c.D();
        return {x, c.D(), elevation};
    }
    Vec3 P3() {
        double x = c.D(), y = c.D();
        return {x, y, c.D()};
    }
    // A point of the kinds that are 3D unless the flag makes them flat.
    Vec3 P() { return flat ? P2() : P3(); }
    std::string Text() { return CodePageToUtf8(c.Counted(), ctx.codePage); }
    std::string Style(int i) {
        if (i < 0 || size_t(i) >= ctx.names.styles.size())
            throw DwgError("an entity names a missing text style");
        return ctx.names.styles[size_t(i)];
    }
    std::string DimStyle(int i) {
        if (i < 0 || size_t(i) >= ctx.names.dimstyles.size())
            throw DwgError("an entity names a missing dimension style");
        return ctx.names.dimstyles[size_t(i)];
    }
    std::string Block(int i) {
        if (i < 0 || size_t(i) >= ctx.names.blocks.size())
            throw DwgError("an entity names a missing block");
        return ctx.names.blocks[size_t(i)].name;
    }
};

// Text fields after the text itself; attributes store a field length first,
// which moves the other bits one up.
void TextOptions(Fields& f, Entity& e, Text& t, unsigned shift) {
    unsigned o = f.opts >> shift;
    // No style option: the first record's (the DXF export then names none, which reads
    // as the standard style).
    if (!f.ctx.names.styles.empty() && strcasecmp(f.ctx.names.styles.front().c_str(), "STANDARD"))
        t.style = f.ctx.names.styles.front();
    if (o & 0x01)
        t.rotation = f.Angle();
    if (o & 0x02)
        t.widthFactor = f.D();
    if (o & 0x04)
        t.oblique = f.Angle();
    if (o & 0x08)
        t.style = f.Style(f.c.U8());
    if (o & 0x10)
        t.generation = f.c.U8();
    if (o & 0x20)
        t.hAlign = f.c.U8();
    if (o & 0x40)
        t.alignPoint = f.P2();
    if (o & 0x80)
        e.extrusion = f.P3();
    if (o & 0x100)
        t.vAlign = f.c.U8();
}

void TextStart(Fields& f, Text& t) {
    t.insert = f.P2();
    t.height = f.D();
    t.value = f.Text();
}

void AttribOptions(Fields& f, Entity& e, Attrib& a) {
    if (f.Opt(0x01))
        a.fieldLength = f.c.U8();
    TextOptions(f, e, a, 1);
}

// LINE, CIRCLE and SOLID store their extrusion last, under option bit 1.
void Extrusion(Fields& f, Entity& e) {
    if (f.Opt(0x01))
        e.extrusion = f.P3();
}

void ReadLine(Fields& f, Entity& e) {
    Line l;
    l.start = f.P();
    l.end = f.P();
    e.data = l;
    Extrusion(f, e);
}
void ReadPoint(Fields& f, Entity& e) {
    e.data = Point{.position = f.P()};
}
void ReadCircle(Fields& f, Entity& e) {
    Circle c;
    c.center = f.P2();
    c.radius = f.D();
    e.data = c;
    Extrusion(f, e);
}
void ReadArc(Fields& f, Entity& e) {
    Arc a;
    a.center = f.P2();
    a.radius = f.D();
    a.startAngle = f.Angle();
    a.endAngle = f.Angle();
    e.data = a;
}
// Shapes are stored by number; their name lives in the shape file, which is
// not read (the reader tells how many shapes lack it).
void ReadShape(Fields& f, Entity& e) {
    UnknownEntity u = Named("SHAPE");
    AppendPoint(u.tags, 10, f.P2());
    u.tags.emplace_back(40, f.D());
    f.c.U8(); // the shape's number
    double rotation = f.Opt(0x01) ? f.Angle() : 0;
    if (f.Opt(0x02))
        f.Style(f.c.U8()); // the shape file
    if (rotation != 0)
        u.tags.emplace_back(50, rotation);
    if (f.Opt(0x04))
        u.tags.emplace_back(41, f.D());
    if (f.Opt(0x08))
        u.tags.emplace_back(51, f.Angle());
    e.data = std::move(u);
}
void ReadText(Fields& f, Entity& e) {
    Text t;
    TextStart(f, t);
    TextOptions(f, e, t, 0);
    e.data = std::move(t);
}
void ReadAttDef(Fields& f, Entity& e) {
    AttDef a;
    TextStart(f, a);
    a.prompt = f.Text();
    a.tag = f.Text();
    a.attFlags = f.c.U8();
    AttribOptions(f, e, a);
    e.data = std::move(a);
}
void ReadAttrib(Fields& f, Entity& e) {
    Attrib a;
    TextStart(f, a);
    a.tag = f.Text();
    a.attFlags = f.c.U8();
    AttribOptions(f, e, a);
    e.data = std::move(a);
}
template <class T> void ReadCorners(Fields& f, Entity& e) {
    T t;
    for (Vec3& p : t.corners)
        p = f.P2();
    e.data = t;
    if constexpr (std::is_same_v<T, Solid>)
        Extrusion(f, e);
}
void ReadFace(Fields& f, Entity& e) {
    Face3D t;
    for (Vec3& p : t.corners)
        p = f.P();
    if (f.Opt(0x01)) // 16 bits, as the independent reader takes them (unconfirmed)
        t.invisibleEdges = f.c.I16();
    e.data = t;
}
void ReadInsert(Fields& f, Entity& e) {
    Insert i;
    i.blockName = f.Block(f.c.I16());
    i.insert = f.P2();
    if (f.Opt(0x01))
        i.scale.x = f.D();
    if (f.Opt(0x02))
        i.scale.y = f.D();
    if (f.Opt(0x04))
        i.rotation = f.Angle();
    if (f.Opt(0x08))
        i.scale.z = f.D();
    if (f.Opt(0x10))
        i.columns = f.c.I16();
    if (f.Opt(0x20))
        i.rows = f.c.I16();
    if (f.Opt(0x40))
        i.columnSpacing = f.D();
    if (f.Opt(0x80))
        i.rowSpacing = f.D();
    e.data = std::move(i);
}
void ReadPolyline(Fields& f, Entity& e) {
    Polyline p;
    p.elevation = f.elevation;
    if (f.Opt(0x01))
        p.flags = f.c.U8();
    if (f.Opt(0x02))
        p.startWidth = f.D();
    if (f.Opt(0x04))
        p.endWidth = f.D();
    if (f.Opt(0x08))
        e.extrusion = f.P3();
    for (auto [bit, field] :
         {std::pair{0x10u, &p.meshM}, std::pair{0x20u, &p.meshN}, std::pair{0x40u, &p.smoothM},
          std::pair{0x80u, &p.smoothN}, std::pair{0x100u, &p.curveType}})
        if (f.Opt(bit))
            *field = f.c.I16();
    e.data = std::move(p);
}
// A vertex travels as a one-vertex polyline until its POLYLINE takes it.
void ReadVertex(Fields& f, Entity& e) {
    Vertex v;
    v.position = f.P2();
    if (f.Opt(0x01))
        v.startWidth = f.D();
    if (f.Opt(0x02))
        v.endWidth = f.D();
    if (f.Opt(0x04))
        v.bulge = f.D();
    if (f.Opt(0x08))
        v.flags = f.c.U8();
    if (f.Opt(0x10))
        v.tangent = f.Angle();
    for (size_t i = 0; i < v.faceIndices.size(); ++i)
        if (f.Opt(0x20u << i))
            v.faceIndices[i] = f.c.I16();
    Polyline p;
    p.vertices.push_back(v);
    e.data = std::move(p);
}
// SEQEND stores where its sequence began; the order of the list says as much.
void ReadSeqEnd(Fields& f, Entity&) {
    f.c.U32();
}
void ReadNothing(Fields&, Entity&) {}
void ReadDimension(Fields& f, Entity& e) {
    Dimension d;
    d.blockName = f.Block(f.c.I16());
    d.defPoint = f.P3();
    d.textMid = f.P2();
    if (f.Opt(0x01))
        d.insert = f.P2();
    if (f.Opt(0x02))
        d.dimType = f.c.U8();
    if (f.Opt(0x04)) {
        d.text = f.Text();
        if (d.text == " ") // what the writing program exports as no text
            d.text.clear();
    }
    if (f.Opt(0x08))
        d.defPoint2 = f.P3();
    if (f.Opt(0x10))
        d.defPoint3 = f.P3();
    if (f.Opt(0x20))
        d.defPoint4 = f.P3();
    if (f.Opt(0x40))
        d.defPoint5 = f.P2();
    if (f.Opt(0x80))
        d.leaderLength = f.D();
    if (f.Opt(0x100))
        d.angle = f.Angle();
    if (f.Opt(0x200))
        d.oblique = f.Angle();
    if (f.Opt(0x400))
        d.textRotation = f.Angle();
    if (f.Opt(0x4000))
        e.extrusion = f.P3();
    // Without the option: the standard style.
    if (f.Opt(0x8000))
        d.style = f.DimStyle(f.c.I16());
    e.data = std::move(d);
}
void ReadViewport(Fields& f, Entity& e) {
    Viewport v;
    v.center = f.P3();
    v.width = f.D();
    v.height = f.D();
    v.id = f.c.I16();
    e.data = std::move(v);
}

using Reader = void (*)(Fields&, Entity&);
struct KindRow {
    int type;
    const char* dxfName; // as the DXF export names it
    Reader read;         // nullptr: not decoded
    // Which option bits the reader knows; other bits leave the entity undecoded.
    unsigned knownOpts;
    // 3D points, 2D when the entity is flat; the other kinds store 2D points
    // at an elevation that the common part gives.
    bool planar = false;
};
// The entity types of the old formats, one row each.
constexpr std::array<KindRow, 24> kKinds{{
    {1, "LINE", ReadLine, 0x01, true},
    {2, "POINT", ReadPoint, 0, true},
    {3, "CIRCLE", ReadCircle, 0x01},
    {4, "SHAPE", ReadShape, 0x0f},
    {5, "REPEAT", nullptr, 0},
    {6, "ENDREP", nullptr, 0},
    {7, "TEXT", ReadText, 0x1ff},
    {8, "ARC", ReadArc, 0},
    {9, "TRACE", ReadCorners<Trace>, 0},
    {10, "LOAD", nullptr, 0},
    {11, "SOLID", ReadCorners<Solid>, 0x01},
    {pre13::kBlock, "BLOCK", ReadNothing, 0xffff},
    {pre13::kEndBlk, "ENDBLK", ReadNothing, 0},
    {pre13::kInsert, "INSERT", ReadInsert, 0xff},
    {15, "ATTDEF", ReadAttDef, 0x3ff},
    {pre13::kAttrib, "ATTRIB", ReadAttrib, 0x3ff},
    {pre13::kSeqEnd, "SEQEND", ReadSeqEnd, 0},
    {pre13::kJump, "JUMP", nullptr, 0},
    {pre13::kPolyline, "POLYLINE", ReadPolyline, 0x1ff},
    {pre13::kVertex, "VERTEX", ReadVertex, 0x1ff},
    {21, "3DLINE", ReadLine, 0x01, true},
    {22, "3DFACE", ReadFace, 0x01, true},
    {23, "DIMENSION", ReadDimension, 0xc7ff},
    {24, "VIEWPORT", ReadViewport, 0},
}};

const KindRow* FindKind(int type) {
    for (const KindRow& k : kKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

void ReadBlockStart(Fields& f, Pre13Item& item) {
    item.entity.data = Point{.position = f.P2()}; // the base point
    if (f.Opt(0x04))
        f.Text(); // the name as stored ("*D" for "*D2"): the table's name wins
}

std::string Linetype(int i, const Pre13Context& ctx) {
    bool r11 = ctx.version == Pre13Version::R11;
    if (r11 && i == kLinetypeByLayer)
        return "";
    if (i == (r11 ? kLinetypeByBlock : kLinetypeByBlockR10))
        return "BYBLOCK";
    if (i < 0 || size_t(i) >= ctx.names.linetypes.size())
        throw DwgError("an entity names a missing linetype");
    return ctx.names.linetypes[size_t(i)];
}

} // namespace

Pre13Item ReadPre13Item(std::span<const uint8_t> file, size_t pos, size_t end,
                        const Pre13Context& ctx) {
    Pre13Cursor head(file, pos, end);
    Pre13Item item;
    int type = head.U8();
    int flag = head.U8();
    item.size = head.U16();
    item.type = type & 0x7f;
    item.erased = type & 0x80;
    size_t crc = ctx.version == Pre13Version::R11 ? 2 : 0;
    if (item.size < 4 + crc || item.size > end - pos)
        throw DwgError("an entity's size does not fit its list");
    Pre13Cursor c(file, pos + 4, pos + item.size - crc);
    if (crc)
        item.crcOk = Pre13CrcOk(file.subspan(pos, item.size));
    if (item.type == pre13::kJump) {
        item.jump = c.U32();
        return item;
    }
    const KindRow* kind = FindKind(item.type);
    Entity& e = item.entity;
    e.data = Named(kind ? kind->dxfName : "type " + std::to_string(item.type));
    item.followers = flag & kFollowers;
    if (!kind || !kind->read) {
        item.problem = "not decoded";
        return item;
    }
    try {
        int layer = c.I16();
        if (layer < 0 || size_t(layer) >= ctx.names.layers.size())
            throw DwgError("an entity names a missing layer");
        e.layer = ctx.names.layers[size_t(layer)];
        unsigned opts = c.U16();
        const bool r11 = ctx.version == Pre13Version::R11;
        // R10 knows neither handles nor paper space: those bits are fields it does not know.
        const int unread = r11 ? kUnread : kUnread | kHasHandle | kPaperSpace;
        if ((flag & unread) || (opts & ~kind->knownOpts))
            throw DwgError("fields the reader does not know");
        const int extra = (flag & kPaperSpace) ? c.U8() : 0;
        if (extra & ~(kExtraXdata | kExtraViewport))
            throw DwgError("fields the reader does not know");
        e.paperSpace = flag & kPaperSpace;
        if (extra & kExtraXdata)
            e.xdata = DecodePre13Xdata(c, ctx.names, ctx.codePage);
        if (flag & kHasColor)
            e.color = Color::Index(c.U8());
        if (flag & kHasLinetype)
            e.linetype = Linetype(r11 ? c.I16() : c.U8(), ctx);
        if (flag & kHasThickness)
            e.thickness = c.D();
        Fields f{c, ctx, opts, bool(flag & kFlat)};
        if ((flag & kFlat) && !kind->planar)
            f.elevation = c.D();
        if (flag & kHasHandle) {
            const size_t n = c.U8();
            if (n > 8)
                throw DwgError("a handle of more than 8 bytes");
            e.handle = c.BigEndian(n);
        }
        if (extra & kExtraViewport)
            c.U16(); // the paper space viewport it shows in: the layout decides on write
        if (item.type == pre13::kBlock)
            ReadBlockStart(f, item);
        else
            kind->read(f, e);
        if (c.Left())
            throw DwgError("bytes left after its fields");
    } catch (const DwgError& err) {
        e.data = Named(kind->dxfName);
        item.problem = err.what();
    }
    return item;
}

} // namespace cad::dwg
