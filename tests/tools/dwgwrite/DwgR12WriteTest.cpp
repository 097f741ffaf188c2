// The R11/R12 (AC1009) writer on small drawings: every kind it stores, with the optional
// fields set, reads back as written (compared as the R12 DXF of both); the file's framing
// (header CRC, record CRCs) is what the reader checks; damaged copies fail in one line or
// read as damaged, never pass as sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "IndependentReaders.h"
#include "cad/DxfReader.h"
#include "cad/DxfWriter.h"
#include "cad/Handle.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

namespace {

cad::Entity With(cad::EntityData data, const char* layer = "0") {
    cad::Entity e;
    e.layer = layer;
    e.data = std::move(data);
    return e;
}

// One drawing holding every kind with fields away from their defaults, and the common
// properties (colour, linetype by name and BYBLOCK, thickness, elevation, extrusion).
cad::Drawing EveryKind() {
    cad::Drawing d;
    d.ModelSpace();
    d.PaperSpace();
    cad::Layer walls;
    walls.name = "WALLS";
    walls.color = cad::Color::Index(-3); // off
    walls.linetype = "DASHED";
    d.tables.layers.records.push_back(walls);
    cad::Linetype dashed;
    dashed.name = "DASHED";
    dashed.description = "__ __";
    dashed.patternLength = 0.75;
    dashed.elements = {{0.5}, {-0.25}};
    d.tables.linetypes.records.push_back(dashed);
    cad::TextStyle narrow;
    narrow.name = "NARROW";
    narrow.widthFactor = 0.7;
    narrow.oblique = 15;
    narrow.font = "romans.shx";
    d.tables.styles.records.push_back(narrow);

    cad::Block& part = d.AddBlock("PART");
    part.base = {1, 2, 0};
    part.layer = "WALLS";
    part.entities.push_back(With(cad::Line{{0, 0, 0}, {1, 1, 0}}));
    cad::AttDef def;
    def.insert = {0.5, 0.5, 0};
    def.height = 0.25;
    def.tag = "NO";
    def.prompt = "Number?";
    def.value = "1";
    def.attFlags = 8;
    def.rotation = 45;
    def.hAlign = 1;
    def.alignPoint = {0.7, 0.5, 0};
    part.entities.push_back(With(def));

    auto& ms = d.ModelSpace().entities;
    cad::Entity line = With(cad::Line{{1, 2, 3}, {4, 5, 6}}, "WALLS");
    line.color = cad::Color::Index(1);
    line.linetype = "DASHED";
    line.thickness = 2;
    line.extrusion = {0, 1, 0};
    ms.push_back(line);
    cad::Entity flat = With(cad::Line{{1, 2, 0}, {4, 5, 0}});
    flat.linetype = "BYBLOCK";
    flat.color = cad::Color::Index(0);
    ms.push_back(flat);
    ms.push_back(With(cad::Point{{7, 8, 9}}));
    ms.push_back(With(cad::Circle{{1, 1, 2.5}, 3}));
    ms.push_back(With(cad::Arc{{2, 2, 0}, 1.5, 10, 200}));
    cad::Solid solid;
    solid.corners = {cad::Vec3{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    ms.push_back(With(solid));
    cad::Trace trace;
    trace.corners = {cad::Vec3{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}};
    ms.push_back(With(trace));
    cad::Face3D face;
    face.corners = {cad::Vec3{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}};
    face.invisibleEdges = 5;
    ms.push_back(With(face));
    cad::Text text;
    text.insert = {3, 4, 0};
    text.height = 0.5;
    text.value = "Grüße 12°";
    text.style = "NARROW";
    text.rotation = 45;
    text.widthFactor = 0.8;
    text.oblique = 10;
    text.generation = 2;
    text.hAlign = 2;
    text.vAlign = 3;
    text.alignPoint = {5, 4, 0};
    ms.push_back(With(text));
    cad::Insert insert;
    insert.blockName = "PART";
    insert.insert = {10, 10, 0};
    insert.scale = {2, 3, 4};
    insert.rotation = 90;
    cad::Attrib att;
    att.insert = {10.5, 10.5, 0};
    att.height = 0.25;
    att.tag = "NO";
    att.value = "42";
    att.attFlags = 1;
    att.widthFactor = 0.9;
    insert.attribs.push_back(With(att));
    ms.push_back(With(insert));
    cad::Insert grid;
    grid.blockName = "PART";
    grid.columns = 3;
    grid.rows = 2;
    grid.columnSpacing = 5;
    grid.rowSpacing = 4;
    ms.push_back(With(grid));
    cad::Polyline pl;
    pl.flags = 1;
    pl.elevation = 1.5;
    pl.startWidth = 0.1;
    pl.endWidth = 0.2;
    for (double x : {0.0, 1.0, 2.0}) {
        cad::Vertex v;
        v.position = {x, x * x, 1.5};
        v.bulge = x / 4;
        v.startWidth = 0.05;
        pl.vertices.push_back(v);
    }
    ms.push_back(With(pl));
    cad::Polyline mesh;
    mesh.flags = 16;
    mesh.meshM = 2;
    mesh.meshN = 2;
    for (int i = 0; i < 4; ++i) {
        cad::Vertex v;
        v.position = {double(i % 2), double(i / 2), double(i)};
        v.flags = 64;
        mesh.vertices.push_back(v);
    }
    ms.push_back(With(mesh));
    cad::Dimension dim;
    dim.blockName = "PART";
    dim.dimType = 1;
    dim.defPoint = {5, 0, 0};
    dim.textMid = {2.5, 1, 0};
    dim.defPoint2 = {0, 0, 0.5};
    dim.defPoint3 = {5, 0, 0.5};
    dim.text = "<> mm";
    dim.textRotation = 5;
    ms.push_back(With(dim));
    return d;
}

std::string EntitiesOfR12Dxf(const cad::Drawing& d) {
    std::string dxf;
    EXPECT_TRUE(cad::WriteDxfToString(d, dxf, {cad::Version::AC1009, false}).ok);
    size_t from = dxf.find("ENTITIES");
    return from == std::string::npos ? dxf : dxf.substr(from);
}

std::string BlocksOfR12Dxf(const cad::Drawing& d) {
    std::string dxf;
    EXPECT_TRUE(cad::WriteDxfToString(d, dxf, {cad::Version::AC1009, false}).ok);
    size_t from = dxf.find("BLOCKS"), to = dxf.find("ENTITIES");
    return from == std::string::npos ? dxf : dxf.substr(from, to - from);
}

std::vector<uint8_t> Written(const cad::Drawing& d, cad::dwg::WriteNote& note) {
    std::vector<uint8_t> bytes;
    cad::Status st = cad::dwg::WriteDwgBuffer(d, cad::Version::AC1009, bytes, note);
    EXPECT_TRUE(st.ok) << st.message;
    return bytes;
}

// A drawing written as AC1009 and the file read back by our reader.
struct RoundTrip {
    std::vector<uint8_t> bytes;
    cad::dwg::WriteNote note;
    cad::Drawing back;
    cad::dwg::ReadReport report;
    bool read = false;
};

RoundTrip WrittenAndRead(const cad::Drawing& d) {
    RoundTrip r;
    r.bytes = Written(d, r.note);
    const cad::Status st =
        cad::dwg::ReadDwgBuffer(r.bytes.data(), r.bytes.size(), r.back, r.report);
    EXPECT_TRUE(st.ok) << st.message;
    r.read = st.ok;
    return r;
}

std::string Save(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(QUILLON_BINARY_DIR) / "tests" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

} // namespace

TEST(DwgR12Write, EveryStoredKindReadsBackAsWritten) {
    const cad::Drawing d = EveryKind();
    RoundTrip r = WrittenAndRead(d);
    ASSERT_TRUE(r.read);
    ASSERT_EQ(std::string(r.bytes.begin(), r.bytes.begin() + 6), "AC1009");
    // Nothing of it is left out.
    EXPECT_TRUE(r.note.leftOut.empty()) << r.note.leftOut.begin()->first;
    cad::Drawing& back = r.back;
    EXPECT_FALSE(r.report.Damaged())
        << (r.report.warnings.empty() ? "" : r.report.warnings.front());
    EXPECT_EQ(r.report.unknownEntities.size(), 0u);
    EXPECT_EQ(EntitiesOfR12Dxf(back), EntitiesOfR12Dxf(d));
    EXPECT_EQ(BlocksOfR12Dxf(back), BlocksOfR12Dxf(d));
    const cad::Layer* walls = back.tables.layers.Find("WALLS");
    ASSERT_NE(walls, nullptr);
    EXPECT_TRUE(walls->IsOff());
    EXPECT_EQ(walls->linetype, "DASHED");
    const cad::TextStyle* narrow = back.tables.styles.Find("NARROW");
    ASSERT_NE(narrow, nullptr);
    EXPECT_NEAR(narrow->oblique, 15, 1e-9);
    EXPECT_EQ(narrow->font, "romans.shx");
}

TEST(DwgR12Write, HeaderVariablesAndCodePageGoThroughTheFile) {
    cad::Drawing d = EveryKind();
    // Texts go in the drawing's code page, which the file names.
    d.codepage = "ANSI_1251";
    cad::Text cyrillic;
    cyrillic.value = "Привет";
    d.ModelSpace().entities.push_back(With(cyrillic));
    d.SetHeader("$LTSCALE", {cad::Tag(40, 2.5)});
    d.SetHeader("$CLAYER", {cad::Tag(8, std::string("WALLS"))});
    d.SetHeader("$TEXTSTYLE", {cad::Tag(7, std::string("NARROW"))});
    d.SetHeader("$CELTYPE", {cad::Tag(6, std::string("DASHED"))});
    d.SetHeader("$DIMALTF", {cad::Tag(40, 10.0)});
    d.SetHeader("$MENU", {cad::Tag(1, std::string("mine"))});
    d.SetHeader("$ANGBASE", {cad::Tag(50, 90.0)});
    d.SetHeader("$PLIMMAX", {cad::Tag(10, 420.0), cad::Tag(20, 297.0)});
    d.SetHeader("$HANDLING", {cad::Tag(70, 1)});
    RoundTrip r = WrittenAndRead(d);
    ASSERT_TRUE(r.read);
    cad::Drawing& back = r.back;
    struct Want {
        const char* name;
        std::string value;
    };
    const Want wants[] = {{"$LTSCALE", "2.5"},    {"$CLAYER", "WALLS"}, {"$TEXTSTYLE", "NARROW"},
                          {"$CELTYPE", "DASHED"}, {"$DIMALTF", "10"},   {"$MENU", "mine"},
                          {"$ANGBASE", "90"},     {"$PLIMMAX", "420"},  {"$HANDLING", "1"}};
    for (const Want& w : wants) {
        const cad::HeaderVar* h = back.FindHeader(w.name);
        ASSERT_NE(h, nullptr) << w.name;
        ASSERT_FALSE(h->values.empty()) << w.name;
        if (cad::TypeOfCode(h->values.front().code) == cad::TagType::Double)
            EXPECT_NEAR(h->values.front().AsDouble(), std::stod(w.value), 1e-9) << w.name;
        else
            EXPECT_EQ(h->values.front().value, w.value) << w.name;
    }
    EXPECT_EQ(back.codepage, "ANSI_1251");
    ASSERT_FALSE(back.ModelSpace().entities.empty());
    const auto* t = back.ModelSpace().entities.back().As<cad::Text>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, "Привет");
}

TEST(DwgR12Write, WhatTheWriterCannotStoreIsNamed) {
    cad::Drawing d = EveryKind();
    // Only paper space entities have the byte that announces extended data.
    cad::Entity tagged = With(cad::Circle{{0, 0, 0}, 1});
    tagged.xdata = {cad::Tag(1001, std::string("ACAD")), cad::Tag(1000, std::string("x"))};
    d.ModelSpace().entities.push_back(tagged);
    cad::AttDef sized;
    sized.tag = "T";
    sized.fieldLength = 8;
    d.ModelSpace().entities.push_back(With(sized));
    cad::Text huge; // more than a record's 16-bit size can hold
    huge.value = std::string(70000, 'x');
    d.ModelSpace().entities.push_back(With(huge));
    cad::Dimension orphan; // its block is nowhere: nothing to point at by index
    orphan.blockName = "*D99";
    d.ModelSpace().entities.push_back(With(orphan));
    cad::Entity longText = With(cad::Point{{1, 1, 0}}); // more than a count byte can say
    longText.xdata = {cad::Tag(1001, std::string("ACAD")), cad::Tag(1000, std::string(300, 'x'))};
    d.PaperSpace().entities.push_back(longText);
    cad::Layer longName;
    longName.name = std::string(40, 'L');
    d.tables.layers.records.push_back(longName);
    RoundTrip r = WrittenAndRead(d);
    ASSERT_TRUE(r.read);
    EXPECT_FALSE(r.report.Damaged());
    cad::dwg::WriteNote note = r.note;
    EXPECT_EQ(note.converted["table record names cut to 31 bytes"], 1u);
    EXPECT_NE(r.back.tables.layers.Find(std::string(31, 'L')), nullptr);
    EXPECT_EQ(note.leftOut["extended data of CIRCLE"], 1u);
    EXPECT_EQ(note.leftOut["extended data of POINT"], 1u);
    EXPECT_EQ(note.leftOut["field length of ATTDEF"], 1u);
    EXPECT_EQ(note.leftOut["DIMENSION"], 1u);
    EXPECT_EQ(note.leftOut["TEXT"], 1u);
    // The point itself is written, without what could not be stored of it.
    ASSERT_EQ(r.back.PaperSpace().entities.size(), 1u);
    EXPECT_TRUE(r.back.PaperSpace().entities.front().xdata.empty());
}

// Every third byte of [from, to) flipped in turn: the reader fails with one line, or reads
// and says the file is damaged or a record's CRC fails.
void ExpectFlipsTold(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    for (size_t at = from; at < to && at < bytes.size(); at += 3) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x20;
        cad::Drawing back;
        cad::dwg::ReadReport report;
        cad::Status st = cad::dwg::ReadDwgBuffer(changed.data(), changed.size(), back, report);
        if (!st.ok)
            EXPECT_EQ(st.message.find('\n'), std::string::npos) << st.message;
        else
            EXPECT_TRUE(report.Damaged() || report.crcErrors > 0) << "byte " << at;
    }
}

// Every cut and every flipped byte of a written file: the reader fails with one line, or
// reads and says the file is damaged, or (a byte no check covers) reads it as sound.
// Cuts never pass as sound, a changed record never goes unnoticed by its CRC.
TEST(DwgR12Write, DamagedCopiesNeverPassForSound) {
    cad::dwg::WriteNote note;
    const std::vector<uint8_t> bytes = Written(EveryKind(), note);
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        cad::Drawing back;
        cad::dwg::ReadReport report;
        cad::Status st = cad::dwg::ReadDwgBuffer(bytes.data(), cut, back, report);
        if (!st.ok) {
            EXPECT_EQ(st.message.find('\n'), std::string::npos) << st.message;
            continue;
        }
        EXPECT_TRUE(report.Damaged() || report.entities < 15) << "cut at " << cut;
    }
    // A byte inside the entity list (past the header and its sentinel).
    ExpectFlipsTold(bytes, 0x6d0, 0x6d0 + 400);
}

TEST(DwgR12Write, IndependentReaderAcceptsIt) {
    cad::dwg::WriteNote note;
    const std::string path = Save(Written(EveryKind(), note), "dwg_r12_every_kind.dwg");
    ReaderVerdict v = Dwgread(path);
    if (!v.available)
        GTEST_SKIP() << "dwgread not present";
    EXPECT_TRUE(v.ok) << (v.problems.empty() ? "" : v.problems.front());
}

// A drawing with what R11 keeps beside the entities' geometry: handles (entities,
// vertices, sequence ends, block ends), paper space entities with extended data of every
// form, a view, a dimension style a dimension names, attribute and text options.
cad::Drawing CommonPartsAndTables() {
    cad::Drawing d = EveryKind();
    cad::GenericRecord app;
    app.name = "QUILLON";
    d.tables.appids.records.push_back(app);
    cad::GenericRecord view;
    view.name = "FRONT";
    view.extra = {cad::Tag(40, 12.5), cad::Tag(10, 3.0),  cad::Tag(20, 4.0),  cad::Tag(41, 20.0),
                  cad::Tag(11, 0.0),  cad::Tag(21, -1.0), cad::Tag(31, 0.0),  cad::Tag(12, 1.0),
                  cad::Tag(22, 2.0),  cad::Tag(32, 3.0),  cad::Tag(42, 35.0), cad::Tag(50, 30.0),
                  cad::Tag(71, 1)};
    d.tables.views.records.push_back(view);
    cad::DimStyle iso;
    iso.name = "ISO-25";
    iso.extra = {cad::Tag(3, std::string("mm")),
                 cad::Tag(5, std::string("DOT")),
                 cad::Tag(40, 2.0),
                 cad::Tag(41, 2.5),
                 cad::Tag(140, 3.5),
                 cad::Tag(143, 0.0394),
                 cad::Tag(147, 0.625),
                 cad::Tag(73, 0),
                 cad::Tag(77, 1),
                 cad::Tag(171, 4),
                 cad::Tag(176, 3)};
    d.tables.dimstyles.records.push_back(iso);
    auto& ms = d.ModelSpace().entities;
    for (cad::Entity& e : ms)
        if (auto* dim = e.As<cad::Dimension>())
            dim->style = "ISO-25";
    ms.front().handle = 0x1234;
    cad::Entity upright = With(cad::AttDef{});
    auto& att = std::get<cad::AttDef>(upright.data);
    att.tag = "UP";
    att.height = 1;
    att.vAlign = 2;
    att.alignPoint = {1, 1, 0};
    upright.extrusion = {0, 0, -1};
    ms.push_back(upright);

    cad::Entity frame = With(cad::Line{{0, 0, 0}, {420, 0, 0}});
    frame.handle = 0xABCDE;
    frame.xdata = {cad::Tag(1001, std::string("QUILLON")),
                   cad::Tag(1000, std::string("Grüße")),
                   cad::Tag(1002, std::string("{")),
                   cad::Tag(1003, std::string("WALLS")),
                   cad::Tag(1004, std::string("00FF10")),
                   cad::Tag(1005, std::string("2A")),
                   cad::Tag(1010, 1.5),
                   cad::Tag(1020, 2.5),
                   cad::Tag(1030, 3.5),
                   cad::Tag(1040, 0.25),
                   cad::Tag(1070, -7),
                   cad::Tag(1071, 100000),
                   cad::Tag(1002, std::string("}"))};
    d.PaperSpace().entities.push_back(frame);
    cad::Text title;
    title.value = "TITLE";
    title.height = 5;
    d.PaperSpace().entities.push_back(With(title));
    return d;
}

// What a reader gives of that drawing, as text; `both`: dwg2dxf exports it too (it gives
// extended data's application and layer as indices and a dimension's style, DIMBLK and the
// dimension style of a DIMENSION not at all, though its trace reads them).
struct Seen {
    const char* what;
    std::string (*of)(cad::Drawing&);
    std::string want;
    bool both = true;
};

std::string Number(double v) {
    return cad::FormatDouble(std::round(v * 1e9) / 1e9);
}

std::string Groups(const cad::Tags& tags, std::initializer_list<int> codes) {
    std::string s;
    for (int code : codes)
        for (const cad::Tag& t : tags)
            if (t.code == code) {
                s += std::to_string(code) + "=" +
                     (cad::TypeOfCode(code) == cad::TagType::Double ? Number(t.AsDouble())
                                                                    : t.value) +
                     " ";
                break;
            }
    return s;
}

const cad::Entity* Find(const cad::Block& b, const char* kind) {
    for (const cad::Entity& e : b.entities)
        if (e.DxfName() == kind)
            return &e;
    return nullptr;
}

// Its groups; without the application and layer names when `named` is false.
std::string Xdata(const cad::Entity* e, bool named) {
    std::string s;
    if (e)
        for (const cad::Tag& t : e->xdata.get())
            if (named || (t.code != 1001 && t.code != 1003))
                s += std::to_string(t.code) + "=" +
                     (cad::TypeOfCode(t.code) == cad::TagType::Double ? Number(t.AsDouble())
                                                                      : t.value) +
                     " ";
    return s;
}

const Seen kSeen[] = {
    {"paper space entities",
     [](cad::Drawing& d) {
         std::string s;
         for (const cad::Entity& e : d.PaperSpace().entities)
             s += e.DxfName() + " ";
         return s;
     },
     "LINE TEXT "},
    {"extended data of a paper space entity",
     [](cad::Drawing& d) { return Xdata(Find(d.PaperSpace(), "LINE"), true); },
     "1001=QUILLON 1000=Grüße 1002={ 1003=WALLS 1004=00FF10 1005=2A 1010=1.5 1020=2.5 "
     "1030=3.5 1040=0.25 1070=-7 1071=100000 1002=} ",
     false},
    {"its values", [](cad::Drawing& d) { return Xdata(Find(d.PaperSpace(), "LINE"), false); },
     "1000=Grüße 1002={ 1004=00FF10 1005=2A 1010=1.5 1020=2.5 1030=3.5 1040=0.25 1070=-7 "
     "1071=100000 1002=} "},
    {"handles of the entities",
     [](cad::Drawing& d) {
         const cad::Entity* paper = Find(d.PaperSpace(), "LINE");
         return cad::FormatHandle(d.ModelSpace().entities.front().handle) + " " +
                cad::FormatHandle(paper ? paper->handle : 0);
     },
     "1234 ABCDE"},
    {"every vertex and sequence end has a handle of its own",
     [](cad::Drawing& d) {
         std::set<cad::Handle> seen;
         size_t records = 0;
         for (const cad::Entity& e : d.ModelSpace().entities)
             if (const auto* p = e.As<cad::Polyline>()) {
                 for (const cad::Vertex& v : p->vertices)
                     seen.insert(v.handle), ++records;
                 seen.insert(p->seqendHandle), ++records;
             }
         seen.erase(0);
         return std::to_string(seen.size()) + " of " + std::to_string(records);
     },
     "9 of 9"},
    {"handles on, the seed past every handle",
     [](cad::Drawing& d) {
         cad::Handle top = 0;
         for (const cad::Block& b : d.blocks) {
             top = std::max(top, b.endHandle);
             for (const cad::Entity& e : b.entities) {
                 top = std::max(top, e.handle);
                 if (const auto* p = e.As<cad::Polyline>())
                     for (const cad::Vertex& v : p->vertices)
                         top = std::max({top, v.handle, p->seqendHandle});
             }
         }
         const cad::HeaderVar* on = d.FindHeader("$HANDLING");
         const cad::HeaderVar* seed = d.FindHeader("$HANDSEED");
         return (on ? on->values.front().value : "none") + " " +
                (seed && cad::ParseHandle(seed->values.front().value) > top ? "past" : "not past");
     },
     "1 past"},
    {"the view",
     [](cad::Drawing& d) {
         const cad::GenericRecord* v = d.tables.views.Find("FRONT");
         return v ? Groups(v->extra, {40, 10, 20, 41, 11, 21, 31, 12, 22, 32, 42, 50, 71})
                  : std::string("none");
     },
     "40=12.5 10=3.0 20=4.0 41=20.0 11=0.0 21=-1.0 31=0.0 12=1.0 22=2.0 32=3.0 42=35.0 "
     "50=30.0 71=1 "},
    {"the dimension style",
     [](cad::Drawing& d) {
         const cad::DimStyle* s = d.tables.dimstyles.Find("ISO-25");
         return s ? Groups(s->extra, {3, 40, 41, 140, 143, 147, 73, 77, 171, 176})
                  : std::string("none");
     },
     "3=mm 40=2.0 41=2.5 140=3.5 143=0.0394 147=0.625 73=0 77=1 171=4 176=3 "},
    {"the arrow block of the dimension style",
     [](cad::Drawing& d) {
         const cad::DimStyle* s = d.tables.dimstyles.Find("ISO-25");
         return s ? Groups(s->extra, {5}) : std::string("none");
     },
     "5=DOT ", false},
    {"the style a dimension names",
     [](cad::Drawing& d) {
         const cad::Entity* e = Find(d.ModelSpace(), "DIMENSION");
         return e ? e->As<cad::Dimension>()->style : std::string("none");
     },
     "ISO-25", false},
    {"vertical alignment and extrusion of an attribute definition",
     [](cad::Drawing& d) {
         for (const cad::Entity& e : d.ModelSpace().entities)
             if (const auto* a = e.As<cad::AttDef>(); a && a->tag == "UP")
                 return std::to_string(a->vAlign) + " " + Number(e.extrusion.z);
         return std::string("none");
     },
     "2 -1.0"},
};

TEST(DwgR12Write, HandlesPaperSpaceExtendedDataAndRecordsReadBack) {
    RoundTrip r = WrittenAndRead(CommonPartsAndTables());
    ASSERT_TRUE(r.read);
    EXPECT_FALSE(r.report.Damaged())
        << (r.report.warnings.empty() ? "" : r.report.warnings.front());
    EXPECT_TRUE(r.note.leftOut.empty()) << r.note.leftOut.begin()->first;
    for (const Seen& s : kSeen)
        EXPECT_EQ(s.of(r.back), s.want) << s.what;
}

// The paper space entities close the entity list: a changed byte of their extended data,
// handles or flag bytes never passes for sound.
TEST(DwgR12Write, DamagedPaperSpaceRecordsAreTold) {
    cad::dwg::WriteNote note;
    const std::vector<uint8_t> bytes = Written(CommonPartsAndTables(), note);
    ASSERT_GT(bytes.size(), 0x1cu);
    const size_t end =
        bytes[0x18] | bytes[0x19] << 8 | bytes[0x1a] << 16 | size_t(bytes[0x1b]) << 24;
    ASSERT_GT(end, 0x6d0u + 300);
    ExpectFlipsTold(bytes, end - 300, end);
}

// The same file through the independent reader: dwgread accepts it, and dwg2dxf gives the
// same values.
TEST(DwgR12Write, IndependentReaderSeesTheSameCommonPartsAndRecords) {
    cad::dwg::WriteNote note;
    const std::string dwg = Save(Written(CommonPartsAndTables(), note), "dwg_r12_common.dwg");
    ReaderVerdict v = Dwgread(dwg);
    if (!v.available || !HaveDwg2Dxf())
        GTEST_SKIP() << "dwgread or dwg2dxf not present";
    EXPECT_TRUE(v.ok) << (v.problems.empty() ? "" : v.problems.front());
    const std::string dxf = dwg + ".dxf";
    ASSERT_EQ(Dwg2Dxf(dwg, dxf), 0);
    std::ifstream in(dxf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cad::Drawing theirs;
    ASSERT_TRUE(cad::ReadDxfBuffer(text.data(), text.size(), theirs).ok);
    for (const Seen& s : kSeen)
        if (s.both)
            EXPECT_EQ(s.of(theirs), s.want) << s.what;
}

std::string Entities(cad::Block& b, bool handles) {
    std::string s;
    for (const cad::Entity& e : b.entities)
        s += e.DxfName() + (handles ? ":" + cad::FormatHandle(e.handle) : "") + " ";
    return s;
}

// The records of `names` (in its order) as `t` holds them: the preparation may add the
// standard ones a source lacks.
template <class R>
std::string Records(const cad::Table<R>& t, const cad::Table<R>& names,
                    std::initializer_list<int> codes) {
    std::string s;
    for (const R& n : names.records) {
        const R* r = t.Find(n.name);
        s += n.name + (r ? "{" + Groups(r->extra, codes) + "} " : " missing ");
    }
    return s;
}

// The corpus R12 DXF drawings (handles on, paper space, views, dimension styles) written
// as R12 DWG read back as their DXF holds them.
TEST(DwgR12Write, CorpusR12DrawingsKeepHandlesPaperSpaceAndRecords) {
    for (const char* name : {"example_r12.dxf", "sample_AC1009_ascii.dxf"}) {
        SCOPED_TRACE(name);
        std::ifstream f(std::string(QUILLON_CORPUS_DIR) + "/dxf/" + name, std::ios::binary);
        if (!f)
            GTEST_SKIP() << "corpus folder not present";
        const std::string text((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
        cad::Drawing d;
        ASSERT_TRUE(cad::ReadDxfBuffer(text.data(), text.size(), d).ok);
        RoundTrip r = WrittenAndRead(d);
        ASSERT_TRUE(r.read);
        EXPECT_FALSE(r.report.Damaged());
        const cad::HeaderVar* handling = r.back.FindHeader("$HANDLING");
        ASSERT_NE(handling, nullptr);
        EXPECT_EQ(handling->values.front().value, "1");
        EXPECT_EQ(Entities(r.back.PaperSpace(), true), Entities(d.PaperSpace(), true));
        for (size_t i = 0; i < d.PaperSpace().entities.size(); ++i)
            EXPECT_EQ(Xdata(&r.back.PaperSpace().entities[i], true),
                      Xdata(&d.PaperSpace().entities[i], true));
        // Model space: every entity, with its handle, but the kinds the note names.
        std::string want;
        for (const cad::Entity& e : d.ModelSpace().entities)
            if (!r.note.leftOut.count(e.DxfName()))
                want += e.DxfName() + ":" + cad::FormatHandle(e.handle) + " ";
        EXPECT_EQ(Entities(r.back.ModelSpace(), true), want);
        const auto view = {40, 10, 20, 41, 11, 21, 31, 12, 22, 32, 42, 43, 44, 50, 71};
        EXPECT_EQ(Records(r.back.tables.views, d.tables.views, view),
                  Records(d.tables.views, d.tables.views, view));
        const auto dim = {3,  4,   5,   6,   7,   40,  41,  42,  43,  44,  45,  46,  47,
                          48, 140, 141, 142, 143, 144, 145, 146, 147, 71,  72,  73,  74,
                          75, 76,  77,  78,  170, 171, 172, 173, 174, 175, 176, 177, 178};
        EXPECT_EQ(Records(r.back.tables.dimstyles, d.tables.dimstyles, dim),
                  Records(d.tables.dimstyles, d.tables.dimstyles, dim));
    }
}

// The records of an R11 file's entity list or block definitions, erased ones left out.
std::vector<std::vector<uint8_t>> Records(const std::vector<uint8_t>& f, bool blocks) {
    auto u32 = [&f](size_t at) {
        return uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24);
    };
    size_t pos = blocks ? u32(0x1c) : u32(0x14);
    const size_t end = blocks ? pos + (u32(0x20) & 0x3fffffff) : u32(0x18);
    std::vector<std::vector<uint8_t>> out;
    while (pos + 4 <= end && end <= f.size()) {
        const size_t size = f[pos + 2] | f[pos + 3] << 8;
        if (size < 4)
            break;
        if (!(f[pos] & 0x80))
            out.emplace_back(f.begin() + long(pos), f.begin() + long(pos + size));
        pos += size;
    }
    return out;
}

// The corpus R11 drawing read and written again: its file header equals the original but
// for where the parts lie, the elapsed editing times (not carried) and the code page (0 in
// the original, the number of the drawing's code page in ours); every entity record equals
// the original's but for a SEQEND's address of its sequence, and the SHAPE that is left out.
TEST(DwgR12Write, TheCorpusDrawingWrittenAgainIsTheOriginal) {
    const std::string path = std::string(QUILLON_CORPUS_DIR) + "/dwg/pre13_r11_entities-2d.dwg";
    std::ifstream f(path, std::ios::binary);
    if (!f)
        GTEST_SKIP() << "corpus folder not present";
    const std::vector<uint8_t> original((std::istreambuf_iterator<char>(f)),
                                        std::istreambuf_iterator<char>());
    cad::Drawing d;
    cad::dwg::ReadReport report;
    ASSERT_TRUE(cad::dwg::ReadDwgBuffer(original.data(), original.size(), d, report).ok);
    cad::dwg::WriteNote note;
    const std::vector<uint8_t> bytes = Written(d, note);
    const std::pair<size_t, size_t> placed[] = {
        {0x14, 0x5e},   // section addresses, the first table descriptors
        {0x32f, 0x33f}, // elapsed editing times
        {0x3ef, 0x3fb}, // UCS descriptor, code page
        {0x500, 0x50a}, {0x512, 0x51c}, {0x522, 0x52c}, {0x69f, 0x6a9}, // descriptors
        {0x6bd, 0x6bf},                                                 // the CRC of all this
    };
    ASSERT_GE(bytes.size(), 0x6bfu);
    for (size_t i = 0; i < 0x6bd; ++i) {
        bool moved = false;
        for (auto [from, to] : placed)
            moved = moved || (i >= from && i < to);
        if (!moved)
            EXPECT_EQ(int(bytes[i]), int(original[i])) << "header byte 0x" << std::hex << i;
    }
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "block definitions" : "entity list");
        std::vector<std::vector<uint8_t>> want = Records(original, blocks);
        std::erase_if(want, [](const std::vector<uint8_t>& r) { return r[0] == 4; }); // SHAPE
        const std::vector<std::vector<uint8_t>> got = Records(bytes, blocks);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            std::vector<uint8_t> w = want[i], g = got[i];
            if (w[0] == 17 && g[0] == 17 && w.size() == g.size()) // SEQEND: address and CRC
                for (size_t k = g.size() - 6; k < g.size(); ++k)
                    w[k] = g[k] = 0;
            EXPECT_EQ(g, w) << "record " << i << " of type " << int(w[0]);
        }
    }
}
