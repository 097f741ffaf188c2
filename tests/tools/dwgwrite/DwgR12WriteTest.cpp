// The R11/R12 (AC1009) writer on small drawings: every kind it stores, with the optional
// fields set, reads back as written (compared as the R12 DXF of both); the file's framing
// (header CRC, record CRCs) is what the reader checks; damaged copies fail in one line or
// read as damaged, never pass as sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "IndependentReaders.h"
#include "cad/DxfReader.h"
#include "cad/DxfWriter.h"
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

} // namespace

TEST(DwgR12Write, EveryStoredKindReadsBackAsWritten) {
    const cad::Drawing d = EveryKind();
    cad::dwg::WriteNote note;
    const std::vector<uint8_t> bytes = Written(d, note);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "AC1009");
    // Nothing of it is left out (the standard dimension style the preparation adds is not
    // the source's, so it is not named).
    EXPECT_TRUE(note.leftOut.empty()) << note.leftOut.begin()->first;
    cad::Drawing back;
    cad::dwg::ReadReport report;
    cad::Status st = cad::dwg::ReadDwgBuffer(bytes.data(), bytes.size(), back, report);
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_FALSE(report.Damaged()) << (report.warnings.empty() ? "" : report.warnings.front());
    EXPECT_EQ(report.unknownEntities.size(), 0u);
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
    d.SetHeader("$HANDLING", {cad::Tag(70, 1)}); // entities go without handles: written 0
    cad::dwg::WriteNote note;
    const std::vector<uint8_t> bytes = Written(d, note);
    cad::Drawing back;
    cad::dwg::ReadReport report;
    ASSERT_TRUE(cad::dwg::ReadDwgBuffer(bytes.data(), bytes.size(), back, report).ok);
    struct Want {
        const char* name;
        std::string value;
    };
    const Want wants[] = {{"$LTSCALE", "2.5"},    {"$CLAYER", "WALLS"}, {"$TEXTSTYLE", "NARROW"},
                          {"$CELTYPE", "DASHED"}, {"$DIMALTF", "10"},   {"$MENU", "mine"},
                          {"$ANGBASE", "90"},     {"$PLIMMAX", "420"},  {"$HANDLING", "0"}};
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
    cad::Entity inPaper = With(cad::Line{{0, 0, 0}, {1, 0, 0}});
    d.PaperSpace().entities.push_back(inPaper);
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
    cad::DimStyle iso;
    iso.name = "ISO-25";
    d.tables.dimstyles.records.push_back(iso);
    cad::Layer longName;
    longName.name = std::string(40, 'L');
    d.tables.layers.records.push_back(longName);
    cad::dwg::WriteNote before, note;
    Written(EveryKind(), before);
    const std::vector<uint8_t> bytes = Written(d, note);
    cad::Drawing back;
    cad::dwg::ReadReport report;
    ASSERT_TRUE(cad::dwg::ReadDwgBuffer(bytes.data(), bytes.size(), back, report).ok);
    EXPECT_FALSE(report.Damaged());
    EXPECT_EQ(note.converted["table record names cut to 31 bytes"], 1u);
    EXPECT_NE(back.tables.layers.Find(std::string(31, 'L')), nullptr);
    EXPECT_EQ(note.leftOut["LINE"], 1u);
    EXPECT_EQ(note.leftOut["extended data of CIRCLE"], 1u);
    EXPECT_EQ(note.leftOut["field length of ATTDEF"], 1u);
    EXPECT_EQ(note.leftOut["DIMENSION"], 1u);
    EXPECT_EQ(note.leftOut["TEXT"], 1u);
    EXPECT_EQ(note.leftOut["DIMSTYLE records"], before.leftOut["DIMSTYLE records"] + 1);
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
    for (size_t at = 0x6d0; at < 0x6d0 + 400 && at < bytes.size(); at += 3) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x20;
        cad::Drawing back;
        cad::dwg::ReadReport report;
        cad::Status st = cad::dwg::ReadDwgBuffer(changed.data(), changed.size(), back, report);
        if (st.ok)
            EXPECT_TRUE(report.Damaged() || report.crcErrors > 0) << "byte " << at;
    }
}

TEST(DwgR12Write, IndependentReaderAcceptsIt) {
    cad::dwg::WriteNote note;
    const std::vector<uint8_t> bytes = Written(EveryKind(), note);
    const std::filesystem::path path =
        std::filesystem::path(QUILLON_BINARY_DIR) / "tests" / "dwg_r12_every_kind.dwg";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ReaderVerdict v = Dwgread(path.string());
    if (!v.available)
        GTEST_SKIP() << "dwgread not present";
    EXPECT_TRUE(v.ok) << (v.problems.empty() ? "" : v.problems.front());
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
