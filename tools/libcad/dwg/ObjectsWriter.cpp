// Objects the model keeps as their DXF groups, encoded from those groups: the mirror of
// the object decoders of TableObjects.cpp.
#include <cctype>
#include <cstring>

#include "../src/TextCodec.h"
#include "EntityWriter.h"
#include "FieldKinds.h"
#include "GroupValues.h"
#include "DimAssoc.h"
#include "StyleObjects.h"
#include "TableFamily.h"
#include "TableWriters.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

constexpr double kRad = 0.017453292519943295;

struct Job {
    const Object& o;
    const WritePlan& plan;
    const EncodeContext& ctx;
    ObjectWriter& w;
    Version v() const { return ctx.version; }
    BitWriter& d() { return w.dat(); }
    uint64_t Written(uint64_t h) const { return ctx.Written(h) ? h : 0; }
};

// The groups before the first subclass marker: handle, reactors, extension dictionary,
// owner.
Tags Head(const Tags& tags) {
    Tags out;
    for (const Tag& t : tags) {
        if (t.code == 100 || t.code >= 1000)
            break;
        out.push_back(t);
    }
    return out;
}

Tags Xdata(const Tags& tags) {
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i].code == 1001)
            return Tags(tags.begin() + long(i), tags.end());
    return {};
}

void Dictionary(Job& j, bool withDefault) {
    GroupValues g(j.o.tags, "AcDbDictionary");
    // Entries with a name whose object is written; a hard owner stores 360s.
    std::vector<std::pair<std::string, uint64_t>> entries;
    bool hard = false;
    for (const Tag* t = g.begin(); t != g.end(); ++t)
        if (t->code == 3 && t + 1 != g.end() && (t[1].code == 350 || t[1].code == 360)) {
            hard = hard || t[1].code == 360;
            if (uint64_t h = j.Written(ParseHandle(t[1].value)); h && !t->value.empty())
                entries.emplace_back(t->value, h);
        }
    j.d().WriteBL(int32_t(entries.size()));
    const bool later = j.v() >= Version::R2000 || withDefault;
    if (j.v() == Version::R14 && !later)
        j.d().WriteRC(0);
    if (later) {
        j.d().WriteBS(int(g.Int(281, 1)));
        j.d().WriteRC(uint8_t(g.Int(280, hard ? 1 : 0)));
    }
    for (const auto& e : entries)
        j.w.TV(e.first);
    for (const auto& e : entries)
        j.w.Hd(hard ? 3 : 2, e.second);
    if (withDefault)
        j.w.Hd(5, j.Written(GroupValues(j.o.tags, "AcDbDictionaryWithDefault").Handle(340)));
}

// XRECORD items: (group code, value) pairs in a byte block, as TableObjects.cpp reads them.
void XRecord(Job& j) {
    GroupValues g(j.o.tags, "AcDbXrecord");
    std::vector<uint8_t> data;
    auto le = [&](uint64_t x, int n) {
        for (int i = 0; i < n; ++i)
            data.push_back(uint8_t(x >> (8 * i)));
    };
    auto real = [&](double x) {
        uint64_t bits;
        std::memcpy(&bits, &x, 8);
        le(bits, 8);
    };
    const Tag* t = g.begin();
    int cloning = 1;
    if (t != g.end() && t->code == 280)
        cloning = int((t++)->AsInt());
    for (; t != g.end(); ++t) {
        const int code = t->code;
        if (code == 1001)
            break; // extended data of the object
        le(uint64_t(uint16_t(code)), 2);
        if (code >= 280 && code <= 289) {
            le(uint64_t(t->AsInt()), 1);
            continue;
        }
        switch (TypeOfCode(code)) {
        case TagType::String:
            if (j.v() >= Version::R2007) {
                std::u16string u = Utf8ToUtf16(t->value);
                le(u.size(), 2);
                for (char16_t c : u)
                    le(c, 2);
            } else {
                std::string bytes = j.ctx.text ? j.ctx.text->Encode(t->value) : t->value;
                le(bytes.size() & 0xFFFF, 2);
                le(uint64_t(j.ctx.codePage), 1);
                data.insert(data.end(), bytes.begin(), bytes.end());
            }
            break;
        case TagType::Double:
            if ((code >= 10 && code <= 18) || (code >= 1010 && code <= 1013)) {
                double xyz[3] = {t->AsDouble(), 0, 0};
                for (int k = 1; k < 3 && t + 1 != g.end() && t[1].code == code + 10 * k; ++k)
                    xyz[k] = (++t)->AsDouble();
                for (double x : xyz)
                    real(x);
            } else if (code >= 50 && code <= 58) {
                real(t->AsDouble() * kRad);
            } else {
                real(t->AsDouble());
            }
            break;
        case TagType::Int16:
            le(uint64_t(t->AsInt()), 2);
            break;
        case TagType::Int32:
            le(uint64_t(t->AsInt()), 4);
            break;
        case TagType::Int64:
            le(uint64_t(t->AsInt()), 8);
            break;
        case TagType::Bool:
            le(uint64_t(t->AsInt()), 1);
            break;
        case TagType::Handle:
            le(ParseHandle(t->value), 8);
            break;
        case TagType::Binary: {
            const std::string& hex = t->value;
            size_t n = std::min<size_t>(hex.size() / 2, 255);
            data.push_back(uint8_t(n));
            auto nibble = [](char c) {
                return c >= '0' && c <= '9'   ? c - '0'
                       : c >= 'A' && c <= 'F' ? c - 'A' + 10
                       : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                              : 0;
            };
            for (size_t k = 0; k < n; ++k)
                data.push_back(uint8_t(nibble(hex[2 * k]) << 4 | nibble(hex[2 * k + 1])));
            break;
        }
        }
    }
    j.d().WriteBL(int32_t(data.size()));
    j.d().WriteBytes(data.data(), data.size());
    if (j.v() >= Version::R2000)
        j.d().WriteBS(cloning);
}

void Layout(Job& j) {
    GroupValues p(j.o.tags, "AcDbPlotSettings"), l(j.o.tags, "AcDbLayout");
    BitWriter& d = j.d();
    j.w.TV(p.Str(1));
    j.w.TV(p.Str(2, "none_device"));
    d.WriteBS(int(p.Int(70, 688)));
    for (int code : {40, 41, 42, 43, 44, 45})
        d.WriteBD(p.Real(code));
    j.w.TV(p.Str(4));
    d.WriteBD2(Point2{p.Real(46), p.Real(47)});
    d.WriteBS(int(p.Int(72, 0)));
    d.WriteBS(int(p.Int(73, 0)));
    d.WriteBS(int(p.Int(74, 5)));
    d.WriteBD2(Point2{p.Real(48), p.Real(49)});
    d.WriteBD2(Point2{p.Real(140), p.Real(141)});
    if (j.v() <= Version::R2000)
        d.WriteT8(p.Str(6));
    d.WriteBD(p.Real(142, 1));
    d.WriteBD(p.Real(143, 1));
    j.w.TV(p.Str(7));
    d.WriteBS(int(p.Int(75, 16)));
    d.WriteBD(p.Real(147, 1));
    d.WriteBD2(Point2{p.Real(148), p.Real(149)});
    if (j.v() >= Version::R2004) {
        d.WriteBS(int(p.Int(76, 0)));
        d.WriteBS(int(p.Int(77, 2)));
        d.WriteBS(int(p.Int(78, 300)));
    }
    j.w.TV(l.Str(1));
    d.WriteBL(int32_t(l.Int(71, 0)));
    d.WriteBS(int(l.Int(70, 1)));
    d.WriteBD3(l.P3(13));
    d.WriteRD2(l.P2(10));
    d.WriteRD2(l.P2(11, {12, 9}));
    d.WriteBD3(l.P3(12));
    d.WriteBD3(l.P3(16, {1, 0, 0}));
    d.WriteBD3(l.P3(17, {0, 1, 0}));
    d.WriteBD(l.Real(146));
    d.WriteBS(int(l.Int(76, 0)));
    d.WriteBD3(l.P3(14, {1e20, 1e20, 1e20}));
    d.WriteBD3(l.P3(15, {-1e20, -1e20, -1e20}));
    if (j.v() >= Version::R2004) {
        d.WriteBL(0); // viewports listed below
        j.w.Hd(5, 0); // plot view
    }
    if (j.v() >= Version::R2007)
        j.w.Hd(4, 0); // visual style
    j.w.Hd(4, j.Written(l.Handle(330)));
    j.w.Hd(4, j.Written(l.Handle(331)));
    j.w.Hd(5, j.Written(l.Handle(346)));
    j.w.Hd(5, j.Written(l.Handle(345)));
}

void Group(Job& j) {
    GroupValues g(j.o.tags, "AcDbGroup");
    std::vector<uint64_t> members;
    for (const Tag* t = g.begin(); t != g.end(); ++t)
        if (t->code == 340)
            if (uint64_t h = j.Written(ParseHandle(t->value)))
                members.push_back(h);
    j.w.TV(g.Str(300));
    j.d().WriteBS(int(g.Int(70, 0)));
    j.d().WriteBS(int(g.Int(71, 1)));
    j.d().WriteBL(int32_t(members.size()));
    for (uint64_t h : members)
        j.w.Hd(5, h);
}

void MLineStyle(Job& j) {
    GroupValues g(j.o.tags, "AcDbMlineStyle");
    BitWriter& d = j.d();
    j.w.TV(g.Str(2, "Standard"));
    j.w.TV(g.Str(3));
    // The stored bits differ from the DXF ones in a few places (TableObjects.cpp).
    static const int kMap[][2] = {{1, 2},   {2, 1},     {16, 16},    {32, 64},
                                  {64, 32}, {256, 256}, {512, 1024}, {1024, 512}};
    int dxf = int(g.Int(70, 0)), flags = 0;
    for (const auto& m : kMap)
        if (dxf & m[1])
            flags |= m[0];
    d.WriteBS(flags);
    Color fill;
    fill.index = int(g.Int(62, 256));
    j.w.CMC(fill);
    d.WriteBD(g.Real(51, 90) * kRad);
    d.WriteBD(g.Real(52, 90) * kRad);
    const int lines = int(std::min<long long>(g.Int(71, 0), 255));
    d.WriteRC(uint8_t(lines));
    // The line colours follow the fill colour's 62 group.
    const auto order = j.plan.LinetypesInControlOrder();
    for (int i = 0; i < lines; ++i) {
        d.WriteBD(g.Real(49, 0, i));
        Color c;
        c.index = int(g.Int(62, 256, i + 1));
        j.w.CMC(c);
        std::string lt = g.Str(6, "BYLAYER", i);
        uint64_t h = j.ctx.Find(RecordKind::Linetype, lt);
        if (j.v() >= Version::R2018) {
            j.w.Hd(5, h);
            continue;
        }
        int index = 32767; // BYLAYER
        std::string u = lt;
        for (char& ch : u)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (u == "BYBLOCK")
            index = 32766;
        else if (u != "BYLAYER")
            for (size_t k = 0; k < order.size(); ++k)
                if (order[k]->handle == h)
                    index = int(k);
        d.WriteBS(index);
    }
}

// The draw order of a block's entities: sort handles in the data, entities in the handles.
void SortentsTable(Job& j) {
    GroupValues g(j.o.tags, "AcDbSortentsTable");
    std::vector<std::pair<uint64_t, uint64_t>> entries; // entity, sort handle
    for (const Tag* t = g.begin(); t != g.end(); ++t)
        if (t->code == 331 && t + 1 != g.end() && t[1].code == 5)
            if (uint64_t h = j.Written(ParseHandle(t->value)))
                entries.emplace_back(h, ParseHandle(t[1].value));
    j.d().WriteBL(int32_t(entries.size()));
    for (const auto& e : entries)
        j.d().WriteH(0, e.second);
    j.w.Hd(4, j.Written(g.Handle(330)));
    for (const auto& e : entries)
        j.w.Hd(4, e.first);
}

void ImageDef(Job& j) {
    GroupValues g(j.o.tags, "AcDbRasterImageDef");
    j.d().WriteBL(int32_t(g.Int(90, 0)));
    j.d().WriteRD2(g.P2(10, {1, 1}));
    j.w.TV(g.Str(1));
    j.d().WriteB(g.Int(280, 1) != 0);
    j.d().WriteRC(uint8_t(g.Int(281, 0)));
    j.d().WriteRD2(g.P2(11, {1, 1}));
}

// The style of multileaders in the "new format" (175, 297), which before 2010 its
// ACAD_MLEADERVER extended data announces (StyleXdata).
void MLeaderStyle(Job& j) {
    GroupValues g(j.o.tags, "AcDbMLeaderStyle");
    BitWriter& d = j.d();
    auto bs = [&](int code, int def) { d.WriteBS(int(g.Int(code, def))); };
    auto bd = [&](int code, double def) { d.WriteBD(g.Real(code, def)); };
    auto b = [&](int code, int def) { d.WriteB(g.Int(code, def) != 0); };
    auto color = [&](int code) { j.w.CMC(ColorOfWord(g.Int(code, 0xC1000000))); };
    auto handle = [&](int code) { j.w.Hd(5, j.Written(g.Handle(code))); };
    if (j.v() >= Version::R2010)
        bs(179, 2);
    bs(170, 2); // content: MTEXT
    bs(171, 1);
    bs(172, 0);
    d.WriteBL(int32_t(g.Int(90, 2)));
    bd(40, 0);
    bd(41, 0);
    bs(173, 1);
    color(91);
    handle(340);
    d.WriteBL(int32_t(g.Int(92, -2)));
    b(290, 1);
    bd(42, 2);
    b(291, 1);
    bd(43, 0.36);
    j.w.TV(g.Str(3));
    handle(341);
    bd(44, 0.18);
    j.w.TV(g.Str(300));
    handle(342);
    bs(174, 1);
    bs(178, 1);
    bs(175, 1);
    bs(176, 0);
    color(93);
    bd(45, 0.18);
    b(292, 0);
    b(297, 0);
    bd(46, 4);
    handle(343);
    color(94);
    d.WriteBD3(Point3{g.Real(47, 1), g.Real(49, 1), g.Real(140, 1)});
    b(293, 1);
    bd(141, 0);
    b(294, 1);
    bs(177, 0);
    bd(142, 1);
    b(295, 0);
    b(296, 0);
    bd(143, 0.125);
    if (j.v() >= Version::R2010) {
        bs(271, 0);
        bs(273, 9); // top attachment first, as stored
        bs(272, 9);
    }
    if (j.v() >= Version::R2013)
        b(298, 0);
}

// The extended data an object is written with. Before 2010 a multileader style is read in
// the new format only with ACAD_MLEADERVER data, which it gets when the drawing has that
// application; without it the style is not written (false).
bool StyleXdata(const Object& o, Version v, const std::function<uint64_t(std::string_view)>& appId,
                Tags& xdata) {
    xdata = Xdata(o.tags);
    if (o.dxfName != "MLEADERSTYLE" || v >= Version::R2010)
        return true;
    for (const Tag& t : xdata)
        if (t.code == 1001 && t.value == "ACAD_MLEADERVER")
            return true;
    if (!appId("ACAD_MLEADERVER"))
        return false;
    xdata.insert(xdata.end(), {Tag(1001, "ACAD_MLEADERVER"), Tag(1070, 2)});
    return true;
}

// Tables and their styles, from their field tables (TableFamily.h); CanEncodeObject has
// tried them first.
void TableFamily(Job& j) {
    EncodeTableFamily(j.o, j.w);
}

using Body = void (*)(Job&);

struct Kind {
    const char* dxf;
    Body body;
    Version since = Version::R13; // older files have no such object
};

const Kind kKinds[] = {
    {"DICTIONARY", [](Job& j) { Dictionary(j, false); }},
    {"ACDBDICTIONARYWDFLT", [](Job& j) { Dictionary(j, true); }},
    {"XRECORD", XRecord},
    {"LAYOUT", Layout},
    {"GROUP", Group},
    {"MLINESTYLE", MLineStyle},
    {"ACDBPLACEHOLDER", [](Job&) {}},
    {"DICTIONARYVAR",
     [](Job& j) {
         GroupValues g(j.o.tags, "DictionaryVariables");
         j.d().WriteRC(uint8_t(g.Int(280, 0)));
         j.w.TV(g.Str(1));
     }},
    {"SCALE",
     [](Job& j) {
         GroupValues g(j.o.tags, "AcDbScale");
         j.d().WriteBS(int(g.Int(70, 0)));
         j.w.TV(g.Str(300));
         j.d().WriteBD(g.Real(140, 1));
         j.d().WriteBD(g.Real(141, 1));
         j.d().WriteB(g.Int(290, 0) != 0);
     }},
    {"SORTENTSTABLE", SortentsTable},
    {"IMAGEDEF", ImageDef},
    {"IMAGEDEF_REACTOR",
     [](Job& j) {
         j.d().WriteBL(int32_t(GroupValues(j.o.tags, "AcDbRasterImageDefReactor").Int(90, 2)));
     }},
    {"RASTERVARIABLES",
     [](Job& j) {
         GroupValues g(j.o.tags, "AcDbRasterVariables");
         j.d().WriteBL(int32_t(g.Int(90, 0)));
         j.d().WriteBS(int(g.Int(70, 1)));
         j.d().WriteBS(int(g.Int(71, 1)));
         j.d().WriteBS(int(g.Int(72, 3)));
     }},
    {"WIPEOUTVARIABLES",
     [](Job& j) { j.d().WriteBS(int(GroupValues(j.o.tags, "AcDbWipeoutVariables").Int(70, 1))); }},
    {"MLEADERSTYLE", MLeaderStyle, Version::R2000},
    {"PDFDEFINITION", [](Job& j) { WriteUnderlayDefinition(j.w, j.o.tags); }, Version::R2000},
    {"DWFDEFINITION", [](Job& j) { WriteUnderlayDefinition(j.w, j.o.tags); }, Version::R2000},
    {"DGNDEFINITION", [](Job& j) { WriteUnderlayDefinition(j.w, j.o.tags); }, Version::R2000},
    {"DIMASSOC", [](Job& j) { WriteDimAssoc(j.w, j.ctx, j.o); }, Version::R2000},
    {"TABLESTYLE", TableFamily, Version::R2000},
    {"CELLSTYLEMAP", TableFamily, Version::R2000},
    {"TABLEGEOMETRY", TableFamily, Version::R2000},
    {"TABLECONTENT", TableFamily, Version::R2000},
};

void StyleObject(Job& j) {
    WriteStyleObject(j.w, j.ctx, j.o);
}

const Kind* KindOf(const Object& o, Version v) {
    for (const Kind& k : kKinds)
        if (o.dxfName == k.dxf)
            return o.dxfName != "DIMASSOC" || CanWriteDimAssoc(o) ? &k : nullptr;
    static const Kind style{"", StyleObject};
    return CanWriteStyleObject(o, v) ? &style : nullptr;
}

} // namespace

bool CanEncodeObject(const Object& o, Version v,
                     const std::function<uint64_t(std::string_view)>& appId) {
    if (const FieldKind* f = FieldKindOf(o.dxfName)) {
        EncodeContext ctx;
        ctx.version = v;
        return EncodeFields(f->fields, o.tags, ctx, nullptr);
    }
    const Kind* k = KindOf(o, v);
    Tags xdata;
    return k && v >= k->since && StyleXdata(o, v, appId, xdata) &&
           (k->body != TableFamily || TableFamilyEncodes(o, v));
}

bool EncodeObject(const Object& o, const WritePlan& plan, const EncodeContext& ctx,
                  ClassRegistry& classes, std::vector<EncodedObject>& out) {
    const Kind* k = KindOf(o, ctx.version);
    const FieldKind* f = FieldKindOf(o.dxfName);
    Tags xdata;
    auto appId = [&ctx](std::string_view n) { return ctx.Find(RecordKind::AppId, n); };
    if ((f ? !CanEncodeObject(o, ctx.version, appId) : !k || ctx.version < k->since) ||
        !StyleXdata(o, ctx.version, appId, xdata))
        return false;
    int type = classes.TypeOf(o.dxfName);
    if (!type)
        return false;
    ObjectHead head;
    head.type = type;
    head.handle = o.handle;
    head.owner = ctx.Written(o.owner) ? o.owner : 0;
    ReadAppData(Head(o.tags), ctx, head);
    std::vector<std::string> leftOut;
    head.xdata = EncodeXdata(xdata, ctx, leftOut);
    ObjectWriter w(ctx);
    w.BeginObject(head);
    if (f) {
        EncodeFields(f->fields, o.tags, ctx, &w);
    } else {
        Job j{o, plan, ctx, w};
        k->body(j);
    }
    out.push_back(w.Finish());
    return true;
}

} // namespace cad::dwg
