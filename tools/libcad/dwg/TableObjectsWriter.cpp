// Table records and their control objects, block records with BLOCK and ENDBLK: the
// mirror of TableObjects.cpp.
#include <cctype>
#include <cstring>

#include "../src/TextCodec.h"
#include "GroupValues.h"
#include "TableWriters.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

constexpr double kRad = 0.017453292519943295;

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Handles are written only when what they point at is.
uint64_t IfWritten(const EncodeContext& ctx, uint64_t h) {
    return ctx.Written(h) ? h : 0;
}

ObjectHead RecordHead(int type, const TableRecord& r, uint64_t owner, const EncodeContext& ctx) {
    ObjectHead head;
    head.type = type;
    head.handle = r.handle;
    head.owner = owner;
    ReadAppData(r.appData, ctx, head);
    std::vector<std::string> leftOut;
    head.xdata = EncodeXdata(r.xdata, ctx, leftOut);
    return head;
}

// Name and xref flags every record starts with; files with a string stream keep only the
// xref index (TableObjects.cpp reads the same).
void RecordCommon(ObjectWriter& w, const std::string& name, int flags) {
    w.TV(name);
    const bool strings = w.version() >= Version::R2007;
    if (!strings)
        w.dat().WriteB(flags & 64);
    w.dat().WriteBS(0); // xref index + 1: not from an xref
    if (!strings)
        w.dat().WriteB(flags & 16);
}

EncodedObject Control(int type, uint64_t handle, const std::vector<uint64_t>& entries,
                      const std::vector<uint64_t>& hardOwned, const EncodeContext& ctx) {
    ObjectWriter w(ctx);
    ObjectHead head;
    head.type = type;
    head.handle = handle;
    w.BeginObject(head);
    w.dat().WriteBL(int32_t(entries.size()));
    // From 2000 on the dimension style table lists further handles after a count.
    if (type == 68 && ctx.version >= Version::R2000)
        w.dat().WriteRC(0);
    for (uint64_t h : entries)
        w.Hd(2, h);
    for (uint64_t h : hardOwned)
        w.Hd(3, h);
    return w.Finish();
}

template <class R> std::vector<uint64_t> Handles(const std::vector<R>& records) {
    std::vector<uint64_t> out;
    for (const R& r : records)
        out.push_back(r.handle);
    return out;
}

void WriteViewMode(BitWriter& d, int mode) {
    d.WriteB(mode & 1);
    d.WriteB(mode & 2);
    d.WriteB(mode & 4);
    d.WriteB(!(mode & 16));
}

// The lighting of views and viewports of 2007 and later.
void WriteLighting(ObjectWriter& w, const GroupValues& g) {
    BitWriter& d = w.dat();
    d.WriteB(g.Int(292, 1) != 0);
    d.WriteRC(uint8_t(g.Int(282, 1)));
    d.WriteBD(g.Real(141));
    d.WriteBD(g.Real(142));
    Color ambient;
    ambient.index = int(g.Int(63, 250));
    w.CMC(ambient);
}

// The UCS a view or viewport has of its own (groups 110 ... 79).
void WriteViewUcs(BitWriter& d, const GroupValues& g) {
    d.WriteBD3(g.P3(110));
    d.WriteBD3(g.P3(111, {1, 0, 0}));
    d.WriteBD3(g.P3(112, {0, 1, 0}));
    d.WriteBD(g.Real(146));
    d.WriteBS(int(g.Int(79, 0)));
}

// Handles of views and viewports: xref block, from 2007 background, visual style and sun,
// from 2000 two UCSs; none of them is in the model.
void WriteViewHandles(ObjectWriter& w, Version v) {
    w.Hd(5, 0);
    if (v >= Version::R2007) {
        w.Hd(4, 0);
        w.Hd(5, 0);
        w.Hd(3, 0);
    }
    if (v >= Version::R2000) {
        w.Hd(5, 0);
        w.Hd(5, 0);
    }
}

void WriteVport(ObjectWriter& w, const GenericRecord& r, Version v) {
    GroupValues g(r.extra);
    BitWriter& d = w.dat();
    double height = g.Real(40, 100);
    d.WriteBD(height);
    d.WriteBD(g.Real(41, 1.5) * height); // stored as aspect ratio times height
    d.WriteRD2(g.P2(12));
    d.WriteBD3(g.P3(17));
    d.WriteBD3(g.P3(16, {0, 0, 1}));
    d.WriteBD(g.Real(51) * kRad);
    d.WriteBD(g.Real(42, 50));
    d.WriteBD(g.Real(43));
    d.WriteBD(g.Real(44));
    const int mode = int(g.Int(71, 0));
    WriteViewMode(d, mode);
    if (v >= Version::R2000)
        d.WriteRC(uint8_t(g.Int(281, 0)));
    if (v >= Version::R2007)
        WriteLighting(w, g);
    d.WriteRD2(g.P2(10));
    d.WriteRD2(g.P2(11, {1, 1}));
    d.WriteB(mode & 8);
    d.WriteBS(int(g.Int(72, 1000)));
    d.WriteB(g.Int(73, 1) != 0);
    const int icon = int(g.Int(74, 3));
    d.WriteB(icon & 1);
    d.WriteB(icon & 2);
    d.WriteB(g.Int(76, 0) != 0);
    d.WriteRD2(g.P2(15, {10, 10}));
    d.WriteB(g.Int(75, 0) != 0);
    d.WriteB(g.Int(77, 0) != 0);
    d.WriteBS(int(g.Int(78, 0)));
    d.WriteBD(g.Real(50) * kRad);
    d.WriteRD2(g.P2(13));
    d.WriteRD2(g.P2(14, {10, 10}));
    if (v >= Version::R2000) {
        d.WriteB(false);
        d.WriteB(g.Int(65, 1) != 0); // UCS per viewport
        WriteViewUcs(d, g);
    }
    if (v >= Version::R2007) {
        d.WriteBS(int(g.Int(60, 3)));
        d.WriteBS(int(g.Int(61, 5)));
    }
    WriteViewHandles(w, v);
}

void WriteView(ObjectWriter& w, const GenericRecord& r, Version v) {
    GroupValues g(r.extra);
    BitWriter& d = w.dat();
    d.WriteBD(g.Real(40, 1));
    d.WriteBD(g.Real(41, 1));
    d.WriteRD2(g.P2(10));
    d.WriteBD3(g.P3(12));
    d.WriteBD3(g.P3(11, {0, 0, 1}));
    d.WriteBD(g.Real(50) * kRad);
    d.WriteBD(g.Real(42, 50));
    d.WriteBD(g.Real(43));
    d.WriteBD(g.Real(44));
    WriteViewMode(d, int(g.Int(71, 0)));
    if (v >= Version::R2000)
        d.WriteRC(uint8_t(g.Int(281, 0)));
    if (v >= Version::R2007)
        WriteLighting(w, g);
    d.WriteB(r.flags & 1); // paper space view
    const bool ucs = g.Int(72, 0) != 0;
    if (v >= Version::R2000) {
        d.WriteB(ucs);
        if (ucs) {
            WriteViewUcs(d, g);
        }
    }
    if (v >= Version::R2007)
        d.WriteB(g.Int(73, 0) != 0);
    WriteViewHandles(w, v);
    if (v >= Version::R2007)
        w.Hd(4, 0); // live section
}

void WriteUcs(ObjectWriter& w, const GenericRecord& r, Version v) {
    GroupValues g(r.extra);
    BitWriter& d = w.dat();
    d.WriteBD3(g.P3(10));
    d.WriteBD3(g.P3(11, {1, 0, 0}));
    d.WriteBD3(g.P3(12, {0, 1, 0}));
    if (v >= Version::R2000) {
        d.WriteBD(g.Real(146));
        d.WriteBS(int(g.Int(79, 0)));
        d.WriteBS(int(g.Int(71, 0)));
    }
    w.Hd(5, 0); // xref block
    if (v >= Version::R2000) {
        w.Hd(5, 0); // base UCS
        w.Hd(5, 0); // named UCS
    }
}

void WriteAppId(ObjectWriter& w, const GenericRecord& r) {
    w.dat().WriteRC(uint8_t(GroupValues(r.extra).Int(71, 0)));
    w.Hd(5, 0); // xref block
}

void WriteLayer(ObjectWriter& w, const Layer& l, const WritePlan& plan, const EncodeContext& ctx) {
    const Version v = w.version();
    BitWriter& d = w.dat();
    const bool off = l.color.index < 0;
    if (v <= Version::R14) {
        d.WriteB(l.flags & 1);
        d.WriteB(off);
        d.WriteB(l.flags & 2);
        d.WriteB(l.flags & 4);
    } else {
        int f = (l.flags & 1) | (off ? 2 : 0) | ((l.flags & 2) ? 4 : 0) | ((l.flags & 4) ? 8 : 0) |
                (l.plot ? 16 : 0) | (LineweightIndex(l.lineweight) << 5);
        d.WriteBS(f);
    }
    Color c;
    c.index = off ? -l.color.index : l.color.index;
    c.rgb = l.color.rgb;
    c.name = l.color.bookName;
    w.CMC(c);
    w.Hd(5, 0); // xref block
    if (v >= Version::R2000) {
        uint64_t ps = IfWritten(ctx, ParseHandle(l.plotStyle));
        w.Hd(5, ps ? ps : plan.plotStyle);
    }
    if (v >= Version::R2007)
        w.Hd(5, 0); // material
    uint64_t lt = ctx.Find(RecordKind::Linetype, l.linetype);
    w.Hd(5, lt ? lt : ctx.Find(RecordKind::Linetype, "Continuous"));
    if (v >= Version::R2013)
        w.Hd(5, 0); // visual style
}

void WriteStyle(ObjectWriter& w, const TextStyle& s) {
    BitWriter& d = w.dat();
    d.WriteB(s.flags & 4);
    d.WriteB(s.flags & 1);
    d.WriteBD(s.height);
    d.WriteBD(s.widthFactor);
    d.WriteBD(s.oblique * kRad);
    d.WriteRC(uint8_t(s.generation));
    d.WriteBD(s.lastHeight);
    w.TV(s.font);
    w.TV(s.bigFont);
    w.Hd(5, 0); // xref block
}

void WriteLinetype(ObjectWriter& w, const Linetype& lt, const EncodeContext& ctx) {
    const Version v = w.version();
    BitWriter& d = w.dat();
    w.TV(lt.description);
    d.WriteBD(lt.patternLength);
    d.WriteRC('A');
    const size_t n = std::min<size_t>(lt.elements.size(), 255);
    d.WriteRC(uint8_t(n));
    // Texts of the dashes go into the text area; the shape number holds their offset.
    const bool unicode = v >= Version::R2007;
    std::vector<uint8_t> area(unicode ? 512 : 256, 0);
    size_t used = unicode ? 0 : 1; // R13 keeps the first byte 0
    bool hasText = false;
    for (size_t i = 0; i < n; ++i) {
        const LinetypeElement& el = lt.elements[i];
        int shape = el.shape;
        if (el.type & 2) {
            hasText = true;
            shape = int(used);
            if (unicode) {
                std::u16string u = Utf8ToUtf16(el.text);
                for (char16_t c : u)
                    if (used + 3 < area.size()) {
                        area[used++] = uint8_t(c & 0xFF);
                        area[used++] = uint8_t(c >> 8);
                    }
                used += 2;
            } else {
                std::string bytes = ctx.text ? ctx.text->Encode(el.text) : el.text;
                for (char c : bytes)
                    if (used + 1 < area.size())
                        area[used++] = uint8_t(c);
                ++used;
            }
            used = std::min(used, area.size());
        }
        d.WriteBD(el.length);
        d.WriteBS(shape);
        d.WriteRD(el.offsetX);
        d.WriteRD(el.offsetY);
        d.WriteBD(el.scale);
        d.WriteBD(el.rotation * kRad);
        d.WriteBS(el.type);
    }
    if (!unicode || hasText)
        d.WriteBytes(area.data(), area.size());
    w.Hd(5, 0); // xref block
    for (size_t i = 0; i < n; ++i) {
        const LinetypeElement& el = lt.elements[i];
        w.Hd(5, (el.type & 6) ? IfWritten(ctx, ParseHandle(el.styleHandle)) : 0);
    }
}

// One dimension style variable: its DXF group and how it is stored.
enum class Dv : uint8_t { B, RC, BS, BD, TV, Cmc };
struct DimVar {
    int code;
    Dv type;
};

// The value a style gets for a variable its source does not give.
double DimDefault(int code) {
    static const std::pair<int, double> kDefaults[] = {{73, 1},     {74, 1},
                                                       {171, 2},    {283, 1},
                                                       {287, 3},    {289, 3},
                                                       {270, 2},    {271, 4},
                                                       {272, 4},    {273, 2},
                                                       {274, 2},    {277, 2},
                                                       {278, 46},   {40, 1},
                                                       {41, 0.18},  {42, 0.0625},
                                                       {43, 0.38},  {44, 0.18},
                                                       {140, 0.18}, {141, 0.09},
                                                       {143, 25.4}, {144, 1},
                                                       {146, 1},    {147, 0.09},
                                                       {49, 1},     {50, 0.7853981633974483},
                                                       {371, -2},   {372, -2}};
    for (const auto& [c, v] : kDefaults)
        if (c == code)
            return v;
    return 0;
}

// DIMSTYLE variables in stored order (TableObjects.cpp reads the same runs).
// The name of the block whose record has handle h ("" for none).
std::string BlockNameOf(const WritePlan& plan, uint64_t h) {
    for (const Block& b : plan.drawing.blocks)
        if (h && b.recordHandle == h)
            return b.name;
    return {};
}

void WriteDimStyle(ObjectWriter& w, const DimStyle& s, const WritePlan& plan,
                   const EncodeContext& ctx) {
    const Version v = w.version();
    GroupValues g(s.extra);
    BitWriter& d = w.dat();
    auto put = [&](const DimVar& x) {
        const double def = DimDefault(x.code);
        switch (x.type) {
        case Dv::B:
            d.WriteB(g.Int(x.code, (long long)def) != 0);
            break;
        case Dv::RC:
            d.WriteRC(uint8_t(g.Int(x.code, (long long)def)));
            break;
        case Dv::BS:
            d.WriteBS(int(g.Int(x.code, (long long)def)));
            break;
        case Dv::BD:
            d.WriteBD(g.Real(x.code, def));
            break;
        case Dv::TV:
            // Before 2000 the arrow blocks go by name; a later source gives their records.
            if (x.code >= 5 && x.code <= 7 && !g.Find(x.code))
                w.TV(BlockNameOf(plan, g.Handle(x.code + 337)));
            else
                w.TV(g.Str(x.code));
            break;
        case Dv::Cmc: {
            Color c;
            c.index = int(g.Int(x.code, (long long)def));
            w.CMC(c);
            break;
        }
        }
    };
    using enum Dv;
    static const DimVar kR14[] = {
        {71, B},   {72, B},   {73, B},   {74, B},    {75, B},    {76, B},   {170, B},  {172, B},
        {173, B},  {174, B},  {175, B},  {171, RC},  {78, RC},   {281, B},  {282, B},  {283, RC},
        {280, RC}, {287, RC}, {288, B},  {284, RC},  {285, RC},  {286, RC}, {77, RC},  {270, BS},
        {275, BS}, {271, BS}, {272, BS}, {273, BS},  {274, BS},  {40, BD},  {41, BD},  {42, BD},
        {43, BD},  {44, BD},  {45, BD},  {46, BD},   {47, BD},   {48, BD},  {140, BD}, {141, BD},
        {142, BD}, {143, BD}, {144, BD}, {145, BD},  {146, BD},  {147, BD}, {3, TV},   {4, TV},
        {5, TV},   {6, TV},   {7, TV},   {176, Cmc}, {177, Cmc}, {178, Cmc}};
    static const DimVar kHead2000[] = {{3, TV},  {4, TV},  {40, BD}, {41, BD}, {42, BD}, {43, BD},
                                       {44, BD}, {45, BD}, {46, BD}, {47, BD}, {48, BD}};
    static const DimVar kFill2007[] = {{49, BD}, {50, BD}, {69, BS}};
    static const DimVar kFlags2000[] = {{71, B}, {72, B},  {73, B},  {74, B}, {75, B},
                                        {76, B}, {77, BS}, {78, BS}, {79, BS}};
    static const DimVar kSizes2000[] = {
        {140, BD},  {141, BD},  {142, BD}, {143, BD}, {144, BD}, {145, BD}, {146, BD}, {147, BD},
        {148, BD},  {170, B},   {171, BS}, {172, B},  {173, B},  {174, B},  {175, B},  {176, Cmc},
        {177, Cmc}, {178, Cmc}, {179, BS}, {271, BS}, {272, BS}, {273, BS}, {274, BS}, {275, BS},
        {276, BS},  {277, BS},  {278, BS}, {279, BS}, {280, BS}, {281, B},  {282, B},  {283, BS},
        {284, BS},  {285, BS},  {286, BS}, {288, B},  {289, BS}};
    if (v <= Version::R14) {
        for (const DimVar& x : kR14)
            put(x);
    } else {
        for (const DimVar& x : kHead2000)
            put(x);
        if (v >= Version::R2007) {
            for (const DimVar& x : kFill2007)
                put(x);
            w.CMC(Color{0, -1, -1, "", false}); // the fill colour, not in the model
        }
        for (const DimVar& x : kFlags2000)
            put(x);
        if (v >= Version::R2007)
            put({90, BS});
        for (const DimVar& x : kSizes2000)
            put(x);
        if (v >= Version::R2007)
            put({290, B});
        if (v >= Version::R2010) {
            put({295, B});
            d.WriteBD(100);
            w.TV("");
            d.WriteBD(100);
            w.TV("");
        }
        put({371, BS});
        put({372, BS});
    }
    d.WriteB(s.flags & 1);
    w.Hd(5, 0); // xref block
    auto handle = [&](int code) {
        uint64_t h = g.Handle(code);
        // An R13/R14 source names its arrow blocks (groups 5, 6, 7).
        if (!h && code >= 342 && code <= 344 && g.Find(code - 337))
            h = ctx.Find(RecordKind::Block, g.Str(code - 337));
        w.Hd(5, IfWritten(ctx, h));
    };
    handle(340);
    if (v >= Version::R2000)
        for (int code : {341, 342, 343, 344})
            handle(code);
    if (v >= Version::R2007)
        for (int code : {345, 346, 347})
            handle(code);
}

template <class R, class F>
void Records(const Table<R>& t, int controlType, int type, const EncodeContext& ctx,
             std::vector<EncodedObject>& out, F&& body) {
    out.push_back(Control(controlType, t.handle, Handles(t.records), {}, ctx));
    for (const R& r : t.records) {
        ObjectWriter w(ctx);
        w.BeginObject(RecordHead(type, r, t.handle, ctx));
        RecordCommon(w, r.name, r.flags);
        body(w, r);
        out.push_back(w.Finish());
    }
}

} // namespace

void EncodeTables(const WritePlan& plan, const EncodeContext& ctx,
                  std::vector<EncodedObject>& out) {
    const Tables& T = plan.drawing.tables;
    const Version v = plan.version;
    Records(T.layers, 50, 51, ctx, out,
            [&](ObjectWriter& w, const Layer& l) { WriteLayer(w, l, plan, ctx); });
    Records(T.styles, 52, 53, ctx, out,
            [&](ObjectWriter& w, const TextStyle& s) { WriteStyle(w, s); });
    // Linetypes: ByLayer and ByBlock close the control object's list, owned hard.
    std::vector<uint64_t> soft, hard;
    for (const Linetype* l : plan.LinetypesInControlOrder()) {
        std::string u = Upper(l->name);
        (u == "BYLAYER" || u == "BYBLOCK" ? hard : soft).push_back(l->handle);
    }
    out.push_back(Control(56, T.linetypes.handle, soft, hard, ctx));
    for (const Linetype& l : T.linetypes.records) {
        ObjectWriter w(ctx);
        w.BeginObject(RecordHead(57, l, T.linetypes.handle, ctx));
        RecordCommon(w, l.name, l.flags);
        WriteLinetype(w, l, ctx);
        out.push_back(w.Finish());
    }
    Records(T.views, 60, 61, ctx, out,
            [&](ObjectWriter& w, const GenericRecord& r) { WriteView(w, r, v); });
    Records(T.ucss, 62, 63, ctx, out,
            [&](ObjectWriter& w, const GenericRecord& r) { WriteUcs(w, r, v); });
    Records(T.vports, 64, 65, ctx, out,
            [&](ObjectWriter& w, const GenericRecord& r) { WriteVport(w, r, v); });
    Records(T.appids, 66, 67, ctx, out,
            [&](ObjectWriter& w, const GenericRecord& r) { WriteAppId(w, r); });
    Records(T.dimstyles, 68, 69, ctx, out,
            [&](ObjectWriter& w, const DimStyle& s) { WriteDimStyle(w, s, plan, ctx); });
    if (v <= Version::R2000)
        out.push_back(Control(70, plan.vxControl, {}, {}, ctx));
}

void EncodeBlockRecords(const WritePlan& plan, const EncodeContext& ctx,
                        const std::vector<BlockContents>& contents,
                        std::vector<EncodedObject>& out) {
    const Drawing& d = plan.drawing;
    const Version v = plan.version;
    const uint64_t control = d.tables.blockRecordTable;
    std::vector<uint64_t> soft, hard;
    for (const Block& b : d.blocks)
        (b.IsModelSpace() || Upper(b.name) == "*PAPER_SPACE" ? hard : soft)
            .push_back(b.recordHandle);
    if (hard.size() == 2 && hard[0] == plan.roots.paperSpaceRecord)
        std::swap(hard[0], hard[1]); // model space first
    out.push_back(Control(48, control, soft, hard, ctx));
    for (size_t i = 0; i < d.blocks.size(); ++i) {
        const Block& b = d.blocks[i];
        const std::vector<uint64_t>& ents = contents[i].entities;
        const std::vector<uint64_t>& inserts = contents[i].inserts;
        ObjectWriter w(ctx);
        ObjectHead head;
        head.type = 49;
        head.handle = b.recordHandle;
        head.owner = control;
        ReadAppData(b.recordAppData, ctx, head);
        std::vector<std::string> leftOut;
        head.xdata = EncodeXdata(b.recordXdata, ctx, leftOut);
        w.BeginObject(head);
        RecordCommon(w, b.name, b.flags);
        BitWriter& dat = w.dat();
        const bool xref = b.flags & 4, overlay = b.flags & 8;
        dat.WriteB(b.flags & 1);
        dat.WriteB(b.flags & 2);
        dat.WriteB(xref);
        dat.WriteB(overlay);
        if (v >= Version::R2000)
            dat.WriteB(false); // loaded
        if (v >= Version::R2004)
            dat.WriteBL(int32_t(ents.size()));
        dat.WriteBD3(Point3{b.base.x, b.base.y, b.base.z});
        w.TV(b.xrefPath);
        if (v >= Version::R2000) {
            for (size_t k = 0; k < inserts.size(); ++k)
                dat.WriteRC(1); // one non-zero byte for each insert handle below
            dat.WriteRC(0);
            w.TV(b.description);
            dat.WriteBL(0); // no preview
        }
        if (v >= Version::R2007) {
            dat.WriteBS(b.insertUnits);
            dat.WriteB(b.explodable != 0);
            dat.WriteRC(uint8_t(b.scalable));
        }
        w.Hd(5, 0);
        w.Hd(3, b.beginHandle);
        if (v >= Version::R2004) {
            for (uint64_t h : ents)
                w.Hd(3, h);
        } else if (!xref && !overlay) {
            w.Hd(4, ents.empty() ? 0 : ents.front());
            w.Hd(4, ents.empty() ? 0 : ents.back());
        }
        w.Hd(3, b.endHandle);
        if (v >= Version::R2000) {
            for (uint64_t h : inserts)
                w.Hd(4, h);
            w.Hd(5, IfWritten(ctx, b.layout));
        }
        out.push_back(w.Finish());
    }
}

namespace {

// BLOCK and ENDBLK: entities of their block, on the block's layer.
ObjectWriter& BeginBlockEntity(ObjectWriter& w, const Block& b, int type, uint64_t handle,
                               const Tags& extra, const EncodeContext& ctx) {
    Entity props;
    props.handle = handle;
    props.layer = b.layer.empty() ? "0" : b.layer;
    for (const Tag& t : extra)
        if (t.code >= 1000)
            props.xdata.push_back(t);
    EntityPlace place;
    place.owner = b.recordHandle;
    std::vector<std::string> leftOut;
    w.BeginEntity(EntityObjectHead(props, type, handle, place, ctx, leftOut),
                  EntityHeadOf(props, place, ctx));
    return w;
}

} // namespace

EncodedObject EncodeBlockBegin(const Block& b, const EncodeContext& ctx) {
    ObjectWriter w(ctx);
    BeginBlockEntity(w, b, 4, b.beginHandle, b.beginExtra, ctx);
    w.TV(b.name);
    return w.Finish();
}

EncodedObject EncodeBlockEnd(const Block& b, const EncodeContext& ctx) {
    ObjectWriter w(ctx);
    BeginBlockEntity(w, b, 5, b.endHandle, b.endExtra, ctx);
    return w.Finish();
}

} // namespace cad::dwg
