#include "Pre13EntitiesWriter.h"

#include <algorithm>
#include <cctype>
#include <numbers>
#include <strings.h>

#include "Pre13Sink.h"
#include "Pre13Xdata.h"

namespace cad::dwg {
namespace {

using namespace pre13;

constexpr double kRadians = std::numbers::pi / 180;

// The fields after the common part, and what they make of it: the option bits of
// the optional fields written, whether points are flat, the elevation.
struct Fields {
    explicit Fields(const Pre13WriteContext& c) : ctx(c) {}
    Fields(const Fields&) = delete;
    const Pre13WriteContext& ctx;
    std::vector<uint8_t> bytes;
    Pre13Sink out{bytes};
    unsigned opts = 0;
    bool flat = false;      // planar kinds: 2D points
    double elevation = 0;   // other kinds: the z of their 2D points
    bool followers = false; // attributes or vertices follow

    void D(double v) { out.D(v); }
    void Angle(double degrees) { out.D(degrees * kRadians); }
    void P2(const Vec3& p) { out.D(p.x), out.D(p.y); }
    void P3(const Vec3& p) { out.D(p.x), out.D(p.y), out.D(p.z); }
    void P(const Vec3& p) { flat ? P2(p) : P3(p); }
    void Text(std::string_view s) { out.Counted(ctx.encode(s)); }
    // An optional field, written when it differs from what the reader assumes.
    template <class F> void Opt(unsigned bit, bool present, F write) {
        if (present) {
            opts |= bit;
            write();
        }
    }
    void Extrusion(const Vec3& e) {
        Opt(0x01, !(e.x == 0 && e.y == 0 && e.z == 1), [&] { P3(e); });
    }
};

bool NotZ(const Vec3& p) {
    return p.z != 0;
}

bool IsStandard(std::string_view style) {
    return style.size() == 8 && strncasecmp(style.data(), "Standard", 8) == 0;
}

void TextOptions(Fields& f, const Entity& e, const Text& t, unsigned shift) {
    auto bit = [shift](unsigned b) { return b << shift; };
    f.Opt(bit(0x01), t.rotation != 0, [&] { f.Angle(t.rotation); });
    f.Opt(bit(0x02), t.widthFactor != 1, [&] { f.D(t.widthFactor); });
    f.Opt(bit(0x04), t.oblique != 0, [&] { f.Angle(t.oblique); });
    // Without the option the text takes the first style, as the corpus files store it.
    const int style = Pre13IndexOf(f.ctx.names.styles, t.style, 0);
    f.Opt(bit(0x08), style != 0, [&] { f.out.U8(unsigned(style)); });
    f.Opt(bit(0x10), t.generation != 0, [&] { f.out.U8(unsigned(t.generation)); });
    f.Opt(bit(0x20), t.hAlign != 0, [&] { f.out.U8(unsigned(t.hAlign)); });
    f.Opt(bit(0x40), t.hAlign != 0 || t.vAlign != 0, [&] { f.P2(t.alignPoint); });
    f.Opt(bit(0x80), !(e.extrusion.x == 0 && e.extrusion.y == 0 && e.extrusion.z == 1),
          [&] { f.P3(e.extrusion); });
    f.Opt(bit(0x100), t.vAlign != 0, [&] { f.out.U8(unsigned(t.vAlign)); });
}

void TextStart(Fields& f, const Text& t) {
    f.elevation = t.insert.z;
    f.P2(t.insert);
    f.D(t.height);
    f.Text(t.value);
}

// A record longer than its 16-bit size can say; the entity is then left out whole.
struct RecordTooLong {};

// Extended data as stored; nothing where there is none or it cannot be stored (named).
// Only paper space entities have the byte that announces it.
std::vector<uint8_t> Xdata(const Entity& e, const Pre13WriteContext& ctx) {
    if (e.xdata.empty())
        return {};
    std::string why;
    std::optional<std::vector<uint8_t>> bytes;
    if (ctx.paperSpace)
        bytes = EncodePre13Xdata(e.xdata, ctx.names, ctx.encode, why);
    if (!bytes && ctx.leftOut)
        ctx.leftOut("extended data of " + e.DxfName());
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// One record: the common part, the fields, the CRC.
void Emit(int type, const Entity& e, const Fields& f, std::vector<uint8_t>& list) {
    const Pre13WriteContext& ctx = f.ctx;
    const std::vector<uint8_t> xdata = Xdata(e, ctx);
    const Handle h = ctx.handle ? ctx.handle(e.handle) : 0;
    const bool handle = h != 0;
    size_t start = list.size();
    Pre13Sink out(list);
    int flag = 0;
    const bool hasColor = e.color.index != Color::ByLayer;
    const bool hasLinetype = !e.linetype.empty() && strcasecmp(e.linetype.c_str(), "BYLAYER") != 0;
    const bool planar = type == kLine || type == kPoint || type == k3dFace;
    const bool elevated = !planar && f.elevation != 0;
    flag |= hasColor ? kHasColor : 0;
    flag |= hasLinetype ? kHasLinetype : 0;
    flag |= e.thickness != 0 ? kHasThickness : 0;
    flag |= (planar && f.flat) || elevated ? kFlat : 0;
    flag |= f.followers ? kFollowers : 0;
    flag |= handle ? kHasHandle : 0;
    flag |= ctx.paperSpace ? kPaperSpace : 0;
    out.U8(unsigned(type));
    out.U8(unsigned(flag));
    out.U16(0); // the size, once known
    out.I16(Pre13IndexOf(ctx.names.layers, e.layer, 0));
    out.U16(f.opts);
    if (ctx.paperSpace) {
        out.U8(xdata.empty() ? 0 : kExtraXdata);
        out.Bytes(xdata.data(), xdata.size());
    }
    if (hasColor)
        out.U8(unsigned(e.color.index) & 0xff);
    if (hasLinetype)
        out.I16(strcasecmp(e.linetype.c_str(), "BYBLOCK") == 0
                    ? kLinetypeByBlock
                    : Pre13IndexOf(ctx.names.linetypes, e.linetype, kLinetypeByLayer));
    if (e.thickness != 0)
        out.D(e.thickness);
    if (elevated)
        out.D(f.elevation);
    if (handle) {
        size_t n = 8; // its significant bytes
        while (n > 1 && !(h >> (8 * (n - 1))))
            --n;
        out.U8(unsigned(n));
        out.BigEndian(h, n);
    }
    out.Bytes(f.bytes.data(), f.bytes.size());
    if (list.size() - start + 2 > 0xffff)
        throw RecordTooLong{};
    out.PatchU16(start + 2, unsigned(list.size() - start + 2));
    out.Crc(start);
}

// A record of the sequence after an INSERT or POLYLINE; SEQEND closes it. It carries its
// owner's elevation, as the corpus files store it.
void EmitSeqEnd(const Entity& owner, Handle handle, double elevation, const Pre13WriteContext& ctx,
                uint32_t ownerAddress, std::vector<uint8_t>& list) {
    Fields f{ctx};
    f.elevation = elevation;
    f.out.U32(ownerAddress);
    Entity e;
    e.layer = owner.layer;
    e.handle = handle;
    Emit(kSeqEnd, e, f, list);
}

struct Encoder {
    const Entity& e;
    const Pre13WriteContext& ctx;
    uint32_t address;
    std::vector<uint8_t>& list;

    Fields F() const { return Fields{ctx}; }

    bool operator()(const Line& l) const {
        Fields f = F();
        f.flat = !NotZ(l.start) && !NotZ(l.end);
        f.P(l.start);
        f.P(l.end);
        f.Extrusion(e.extrusion);
        return Emit(kLine, e, f, list), true;
    }
    bool operator()(const Point& p) const {
        Fields f = F();
        f.flat = !NotZ(p.position);
        f.P(p.position);
        return Emit(kPoint, e, f, list), true;
    }
    bool operator()(const Circle& c) const {
        Fields f = F();
        f.elevation = c.center.z;
        f.P2(c.center);
        f.D(c.radius);
        f.Extrusion(e.extrusion);
        return Emit(kCircle, e, f, list), true;
    }
    bool operator()(const Arc& a) const {
        Fields f = F();
        f.elevation = a.center.z;
        f.P2(a.center);
        f.D(a.radius);
        f.Angle(a.startAngle);
        f.Angle(a.endAngle);
        return Emit(kArc, e, f, list), true;
    }
    template <class T> bool Corners(const T& t, int type) const {
        Fields f = F();
        f.elevation = t.corners[0].z;
        for (const Vec3& p : t.corners)
            f.P2(p);
        if (type == kSolid)
            f.Extrusion(e.extrusion);
        return Emit(type, e, f, list), true;
    }
    bool operator()(const Solid& s) const { return Corners(s, kSolid); }
    bool operator()(const Trace& t) const { return Corners(t, kTrace); }
    bool operator()(const Face3D& t) const {
        Fields f = F();
        f.flat = std::none_of(t.corners.begin(), t.corners.end(), NotZ);
        for (const Vec3& p : t.corners)
            f.P(p);
        f.Opt(0x01, t.invisibleEdges != 0, [&] { f.out.I16(t.invisibleEdges); });
        return Emit(k3dFace, e, f, list), true;
    }
    bool operator()(const Text& t) const {
        Fields f = F();
        TextStart(f, t);
        TextOptions(f, e, t, 0);
        return Emit(kText, e, f, list), true;
    }
    // Option 1 (a field length, a byte by the reader's reading) is left unset: the
    // independent reader gives it no field, and no corpus file shows it.
    static void AttribOptions(Fields& f, const Entity& owner, const Attrib& a) {
        if (a.fieldLength != 0 && f.ctx.leftOut)
            f.ctx.leftOut("field length of " + owner.DxfName());
        TextOptions(f, owner, a, 1);
    }
    bool operator()(const AttDef& a) const {
        Fields f = F();
        TextStart(f, a);
        f.Text(a.prompt);
        f.Text(a.tag);
        f.out.U8(unsigned(a.attFlags));
        AttribOptions(f, e, a);
        return Emit(kAttDef, e, f, list), true;
    }
    void WriteAttrib(const Entity& owner, const Attrib& a) const {
        Fields f = F();
        TextStart(f, a);
        f.Text(a.tag);
        f.out.U8(unsigned(a.attFlags));
        AttribOptions(f, owner, a);
        Emit(kAttrib, owner, f, list);
    }
    bool operator()(const Attrib& a) const { return WriteAttrib(e, a), true; }
    uint32_t Here() const { return address + uint32_t(list.size()); }
    bool operator()(const Insert& i) const {
        // Entities name their block by its index: without one there is nothing to name.
        const int block = Pre13IndexOf(ctx.blocks, i.blockName, -1);
        if (block < 0)
            return false;
        const uint32_t at = Here();
        Fields f = F();
        f.followers = !i.attribs.empty();
        f.out.I16(block);
        f.elevation = i.insert.z;
        f.P2(i.insert);
        f.Opt(0x01, i.scale.x != 1, [&] { f.D(i.scale.x); });
        f.Opt(0x02, i.scale.y != 1, [&] { f.D(i.scale.y); });
        f.Opt(0x04, i.rotation != 0, [&] { f.Angle(i.rotation); });
        f.Opt(0x08, i.scale.z != 1, [&] { f.D(i.scale.z); });
        f.Opt(0x10, i.columns != 1, [&] { f.out.I16(i.columns); });
        f.Opt(0x20, i.rows != 1, [&] { f.out.I16(i.rows); });
        f.Opt(0x40, i.columnSpacing != 0, [&] { f.D(i.columnSpacing); });
        f.Opt(0x80, i.rowSpacing != 0, [&] { f.D(i.rowSpacing); });
        Emit(kInsert, e, f, list);
        for (const Entity& a : i.attribs)
            if (const auto* att = a.As<Attrib>())
                WriteAttrib(a, *att);
        if (f.followers)
            EmitSeqEnd(e, i.seqendHandle, 0, ctx, at, list);
        return true;
    }
    bool operator()(const Polyline& p) const {
        const uint32_t at = Here();
        Fields f = F();
        f.followers = true;
        f.elevation = p.elevation;
        f.Opt(0x01, p.flags != 0, [&] { f.out.U8(unsigned(p.flags)); });
        f.Opt(0x02, p.startWidth != 0, [&] { f.D(p.startWidth); });
        f.Opt(0x04, p.endWidth != 0, [&] { f.D(p.endWidth); });
        f.Opt(0x08, !(e.extrusion.x == 0 && e.extrusion.y == 0 && e.extrusion.z == 1),
              [&] { f.P3(e.extrusion); });
        for (auto [bit, v] :
             {std::pair{0x10u, p.meshM}, std::pair{0x20u, p.meshN}, std::pair{0x40u, p.smoothM},
              std::pair{0x80u, p.smoothN}, std::pair{0x100u, p.curveType}})
            f.Opt(bit, v != 0, [&] { f.out.I16(v); });
        Emit(kPolyline, e, f, list);
        for (const Vertex& v : p.vertices) {
            Fields g = F();
            g.elevation = v.position.z;
            g.P2(v.position);
            g.Opt(0x01, v.startWidth != 0, [&] { g.D(v.startWidth); });
            g.Opt(0x02, v.endWidth != 0, [&] { g.D(v.endWidth); });
            g.Opt(0x04, v.bulge != 0, [&] { g.D(v.bulge); });
            g.Opt(0x08, v.flags != 0, [&] { g.out.U8(unsigned(v.flags)); });
            g.Opt(0x10, v.tangent != 0, [&] { g.Angle(v.tangent); });
            for (size_t k = 0; k < v.faceIndices.size(); ++k)
                g.Opt(0x20u << k, v.faceIndices[k] != 0, [&] { g.out.I16(v.faceIndices[k]); });
            Entity ve;
            ve.layer = e.layer;
            ve.color = e.color;
            ve.linetype = e.linetype;
            ve.handle = v.handle;
            Emit(kVertex, ve, g, list);
        }
        EmitSeqEnd(e, p.seqendHandle, p.elevation, ctx, at, list);
        return true;
    }
    bool operator()(const Dimension& d) const {
        const int block = Pre13IndexOf(ctx.blocks, d.blockName, -1);
        if (block < 0)
            return false;
        Fields f = F();
        f.out.I16(block);
        f.P3(d.defPoint);
        f.elevation = d.textMid.z;
        f.P2(d.textMid);
        f.Opt(0x01, d.insert.x != 0 || d.insert.y != 0, [&] { f.P2(d.insert); });
        f.Opt(0x02, true, [&] { f.out.U8(unsigned(d.dimType)); });
        // No text is stored as " ", as the corpus files store it (the reader gives "").
        f.Opt(0x04, true, [&] { f.Text(d.text.empty() ? " " : d.text); });
        auto given = [](const Vec3& p) { return p.x != 0 || p.y != 0 || p.z != 0; };
        f.Opt(0x08, given(d.defPoint2), [&] { f.P3(d.defPoint2); });
        f.Opt(0x10, given(d.defPoint3), [&] { f.P3(d.defPoint3); });
        f.Opt(0x20, given(d.defPoint4), [&] { f.P3(d.defPoint4); });
        f.Opt(0x40, given(d.defPoint5), [&] { f.P2(d.defPoint5); });
        f.Opt(0x80, d.leaderLength != 0, [&] { f.D(d.leaderLength); });
        f.Opt(0x100, d.angle != 0, [&] { f.Angle(d.angle); });
        f.Opt(0x200, d.oblique != 0, [&] { f.Angle(d.oblique); });
        f.Opt(0x400, d.textRotation != 0, [&] { f.Angle(d.textRotation); });
        f.Opt(0x4000, !(e.extrusion.x == 0 && e.extrusion.y == 0 && e.extrusion.z == 1),
              [&] { f.P3(e.extrusion); });
        // Without the option the reader takes the standard style.
        const int style = Pre13IndexOf(ctx.names.dimstyles, d.style, -1);
        if (style < 0 && !IsStandard(d.style) && ctx.leftOut)
            ctx.leftOut("dimension style of DIMENSION");
        f.Opt(0x8000, style >= 0 && !IsStandard(d.style), [&] { f.out.I16(style); });
        return Emit(kDimension, e, f, list), true;
    }
    bool operator()(const Viewport& v) const {
        Fields f = F();
        f.P3(v.center);
        f.D(v.width);
        f.D(v.height);
        f.out.I16(v.id);
        return Emit(kViewport, e, f, list), true;
    }
    template <class T> bool operator()(const T&) const { return false; }
};

} // namespace

bool WritePre13Entity(const Entity& e, const Pre13WriteContext& ctx, uint32_t address,
                      std::vector<uint8_t>& list) {
    const size_t start = list.size();
    try {
        return std::visit(Encoder{e, ctx, address, list}, e.data);
    } catch (const RecordTooLong&) {
        list.resize(start);
        return false;
    }
}

std::string Pre13StoredBlockName(const Block& b) {
    std::string name = b.name;
    if (b.flags & 1)
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
            name.pop_back();
    return name;
}

void WritePre13BlockStart(const Block& b, const Pre13WriteContext& ctx,
                          std::vector<uint8_t>& list) {
    // BLOCK carries no handle, as the DXF twins show it.
    Pre13WriteContext unhandled = ctx;
    unhandled.handle = nullptr;
    Fields f(unhandled);
    f.elevation = b.base.z;
    f.P2(b.base);
    f.Opt(0x04, true, [&] { f.Text(Pre13StoredBlockName(b)); });
    Entity e;
    e.layer = b.layer;
    Emit(kBlock, e, f, list);
}

void WritePre13BlockEnd(const Block& b, const Pre13WriteContext& ctx, std::vector<uint8_t>& list) {
    Entity e;
    e.handle = b.endHandle;
    Emit(kEndBlk, e, Fields(ctx), list);
}

} // namespace cad::dwg
