#include "TestSupport.h"
#include <cad/Cad.h>
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <sstream>

namespace {

using cad::Version;

const Version kAllVersions[] = {Version::AC1009, Version::AC1012, Version::AC1014, Version::AC1015, Version::AC1018,
                                Version::AC1021, Version::AC1024, Version::AC1027, Version::AC1032};

cad::Entity Make(cad::EntityData data, const std::string& layer = "0")
{
    cad::Entity e;
    e.layer = layer;
    e.data = std::move(data);
    return e;
}

// One entity of every kind a producer (PDF import, DWG reader) may hand over,
// with no handles, owners or tables: the writer must complete the drawing.
cad::Drawing EveryKind()
{
    cad::Drawing d;
    auto& ms = d.ModelSpace().entities;
    ms.push_back(Make(cad::Line{{0, 0, 0}, {10, 5, 0}}, "Lines"));
    ms.push_back(Make(cad::Point{{1, 2, 0}, 0}));
    ms.push_back(Make(cad::Circle{{5, 5, 0}, 2}));
    ms.push_back(Make(cad::Arc{{5, 5, 0}, 3, 10, 170}));
    cad::Ellipse el;
    el.center = {20, 0, 0};
    el.majorAxis = {4, 0, 0};
    el.ratio = 0.5;
    ms.push_back(Make(el));
    cad::LwPolyline lw;
    lw.flags = 1;
    lw.vertices = {{0, 0, 0, 0, 0.5}, {4, 0, 0, 0, 0}, {4, 4, 0, 0, 0}};
    ms.push_back(Make(lw));
    cad::Polyline p3;
    p3.flags = 8;
    for (int i = 0; i < 3; ++i) {
        cad::Vertex v;
        v.position = {double(i), double(i * i), double(i)};
        p3.vertices.push_back(v);
    }
    ms.push_back(Make(p3));
    cad::Spline sp;
    sp.degree = 3;
    sp.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    sp.controlPoints = {{0, 10, 0}, {2, 14, 0}, {4, 6, 0}, {6, 10, 0}};
    ms.push_back(Make(sp));
    cad::Text t;
    t.insert = {0, 20, 0};
    t.height = 2.5;
    t.value = "Plan 中文";
    ms.push_back(Make(t));
    cad::MText mt;
    mt.insert = {0, 30, 0};
    mt.height = 2;
    mt.value = "first\\Psecond";
    ms.push_back(Make(mt));
    cad::Solid so;
    so.corners = {cad::Vec3{30, 0, 0}, {32, 0, 0}, {30, 2, 0}, {32, 2, 0}};
    ms.push_back(Make(so));
    cad::Face3D f;
    f.corners = {cad::Vec3{40, 0, 0}, {42, 0, 1}, {42, 2, 1}, {40, 2, 0}};
    ms.push_back(Make(f));
    cad::Hatch h;
    cad::HatchPath path;
    path.flags = 2 | 1;
    path.polyline = {{50, 0}, {55, 0}, {55, 5}, {50, 5}};
    h.paths.push_back(path);
    ms.push_back(Make(h));
    cad::Leader ld;
    ld.vertices = {{60, 0, 0}, {62, 3, 0}, {65, 3, 0}};
    ms.push_back(Make(ld));
    ms.push_back(Make(cad::Ray{{0, 0, 0}, {1, 1, 0}}));
    ms.push_back(Make(cad::XLine{{0, 0, 0}, {1, 0, 0}}));
    cad::Entity coloured = Make(cad::Line{{0, -5, 0}, {10, -5, 0}}, "Red");
    coloured.color = cad::Color::Rgb(200, 10, 10);
    ms.push_back(coloured);
    // A block with an insert of it.
    cad::Block& b = d.AddBlock("DOOR");
    b.entities.push_back(Make(cad::Line{{0, 0, 0}, {1, 0, 0}}));
    cad::Insert ins;
    ins.blockName = "DOOR";
    ins.insert = {70, 0, 0};
    ins.scale = {2, 2, 1};
    d.ModelSpace().entities.push_back(Make(ins));
    // MINSERT: the same block in a 2 x 3 array.
    ins.columns = 2;
    ins.rows = 3;
    ins.columnSpacing = 5;
    ins.rowSpacing = 4;
    d.ModelSpace().entities.push_back(Make(ins));
    cad::Trace tr;
    tr.corners = {cad::Vec3{0, 40, 0}, {5, 40, 0}, {0, 41, 0}, {5, 41, 0}};
    d.ModelSpace().entities.push_back(Make(tr));
    // A block with an attribute definition, inserted with its attribute.
    cad::Block& tag = d.AddBlock("TAG");
    cad::AttDef ad;
    ad.tag = "NO";
    ad.prompt = "Number";
    ad.value = "0";
    tag.flags = 2;
    tag.entities.push_back(Make(ad));
    cad::Insert ti;
    ti.blockName = "TAG";
    ti.insert = {80, 0, 0};
    cad::Attrib at;
    at.tag = "NO";
    at.value = "17";
    at.insert = {80, 0, 0};
    ti.attribs.push_back(Make(at));
    d.ModelSpace().entities.push_back(Make(ti));
    // A linear dimension with the block that shows it.
    cad::Block& db = d.AddBlock("*D1");
    db.flags = 1;
    db.entities.push_back(Make(cad::Line{{0, 50, 0}, {10, 50, 0}}));
    cad::Dimension dim;
    dim.blockName = "*D1";
    dim.defPoint = {10, 52, 0};
    dim.textMid = {5, 52, 0};
    dim.defPoint2 = {0, 50, 0};
    dim.defPoint3 = {10, 50, 0};
    d.ModelSpace().entities.push_back(Make(dim));
    return d;
}

std::map<std::string, std::size_t> Counts(const cad::Drawing& d)
{
    std::map<std::string, std::size_t> m;
    for (const auto& [k, n] : cad::CountEntities(d)) m[k] = n;
    return m;
}

// All values of one group code in an ASCII DXF text.
std::vector<std::string> Values(const std::string& dxf, int code)
{
    std::vector<std::string> v;
    std::istringstream in(dxf);
    std::string c, val;
    while (std::getline(in, c) && std::getline(in, val))
        if (std::atoi(c.c_str()) == code && c.find_first_not_of(" 0123456789-") == std::string::npos) v.push_back(val);
    return v;
}

// R12 puts the TEXT lines of a multi-line MTEXT into an anonymous block
// inserted where the MTEXT was: the lines of such an INSERT, in order.
std::vector<cad::Text> LinesOfConvertedMText(const cad::Drawing& d, const cad::Entity& e)
{
    std::vector<cad::Text> lines;
    const auto* ins = e.As<cad::Insert>();
    if (!ins || ins->blockName.rfind("*U", 0) != 0) return lines;
    const cad::Block* b = d.FindBlock(ins->blockName);
    if (!b) return lines;
    for (const cad::Entity& x : b->entities)
        if (const auto* t = x.As<cad::Text>()) lines.push_back(*t);
    return lines;
}

TEST(DxfWriter, EveryVersionReadsBackWithWhatItCanHold)
{
    cad::Drawing src = EveryKind();
    auto before = Counts(src);
    for (Version v : kAllVersions) {
        SCOPED_TRACE(std::string(cad::VersionName(v)));
        std::string text;
        ASSERT_TRUE(cad::WriteDxfToString(src, text, {v, false}));
        cad::Drawing back;
        cad::Status s = cad::ReadDxfBuffer(text.data(), text.size(), back);
        ASSERT_TRUE(s) << s.message;
        EXPECT_EQ(back.version, v);
        auto after = Counts(back);
        if (v >= Version::AC1014) {
            EXPECT_EQ(after, before);
        } else if (v == Version::AC1012) {
            EXPECT_EQ(after.count("LWPOLYLINE"), 0u);
            EXPECT_EQ(after.count("HATCH"), 0u);
            EXPECT_EQ(after["POLYLINE"], before["POLYLINE"] + 2); // from LWPOLYLINE and HATCH
            EXPECT_EQ(after["ELLIPSE"], 1u);
        } else {
            for (const char* gone : {"LWPOLYLINE", "HATCH", "ELLIPSE", "SPLINE", "MTEXT", "LEADER", "RAY", "XLINE"})
                EXPECT_EQ(after.count(gone), 0u) << gone;
            EXPECT_EQ(after["POLYLINE"], before["POLYLINE"] + 5); // LW, hatch, ellipse, spline, leader
            EXPECT_EQ(after["TEXT"], before["TEXT"]);             // the MTEXT's lines sit in a block...
            EXPECT_EQ(after["LINE"], before["LINE"]);
            EXPECT_EQ(after["INSERT"], 4u);                        // ...inserted in its place
            EXPECT_EQ(after["DIMENSION"], 1u);
            EXPECT_EQ(after["TRACE"], 1u);
        }
    }
}

// R12 TEXT is one line of at most 255 characters: an MTEXT's line feeds
// and paragraphs split it, and long lines wrap at its reference width (or
// well under the limit) into lines placed one below the other.
TEST(DxfWriter, R12MTextBecomesLinesThatFitTheirWidth)
{
    const std::string words = [] {
        std::string w;
        for (int i = 0; i < 60; ++i) w += (i ? " " : "") + std::string("word") + std::to_string(i);
        return w;
    }();
    std::string han;
    for (int i = 0; i < 200; ++i) han += "\xe4\xb8\xad\xe6\x96\x87"; // 400 characters, 3 bytes each
    struct Case {
        const char* name;
        std::string value;
        double refWidth;
        std::string codepage;
        std::vector<std::string> expected; // empty: only the limits are checked
    };
    const Case cases[] = {
        {"line feed", "this is a Mtext\nwith multiple lines", 0, "ANSI_1252", {"this is a Mtext", "with multiple lines"}},
        {"DXF line feed", "this is a Mtext^Jwith multiple lines", 0, "ANSI_1252", {"this is a Mtext", "with multiple lines"}},
        {"paragraphs", "{\\fArial;first}\\Psecond\r\nthird", 0, "ANSI_1252", {"first", "second", "third"}},
        {"reference width", words, 15.0, "ANSI_1252", {}},
        {"no reference width", words + " " + words + " " + words, 0, "ANSI_1252", {}},
        {"one long word", std::string(300, 'x'), 0, "ANSI_1252", {std::string(250, 'x'), std::string(50, 'x')}},
        {"multi-byte characters", han, 0, "ANSI_936", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cad::Drawing d;
        d.codepage = c.codepage;
        cad::MText mt;
        mt.insert = {10, 50, 0};
        mt.height = 1;
        mt.refWidth = c.refWidth;
        mt.lineSpacingFactor = 1.5;
        mt.value = c.value;
        d.ModelSpace().entities.push_back(Make(mt, "Notes"));
        std::string text;
        ASSERT_TRUE(cad::WriteDxfToString(d, text, {Version::AC1009, false}));
        cad::Drawing back;
        ASSERT_TRUE(cad::ReadDxfBuffer(text.data(), text.size(), back));
        ASSERT_EQ(back.ModelSpace().entities.size(), 1u); // still one thing in its place
        std::vector<cad::Text> lines = LinesOfConvertedMText(back, back.ModelSpace().entities[0]);
        if (const auto* t = back.ModelSpace().entities[0].As<cad::Text>()) lines = {*t};
        ASSERT_FALSE(lines.empty());
        const std::size_t limit = c.refWidth > 0 ? std::size_t(c.refWidth / 0.6) : 250;
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& v = lines[i].value;
            std::size_t chars = 0;
            for (unsigned char ch : v) chars += (ch & 0xC0) != 0x80;
            EXPECT_LE(chars, limit) << v;
            EXPECT_EQ(v.find('\n'), std::string::npos);
            EXPECT_EQ(v.find("^J"), std::string::npos);
            EXPECT_NEAR(lines[i].insert.x, 10, 1e-9);
            EXPECT_NEAR(lines[i].insert.y, 50 - double(i) * 5.0 / 3.0 * 1.5, 1e-9) << "line " << i;
            joined += (i && c.value.find(' ') != std::string::npos ? " " : "") + v;
        }
        if (!c.expected.empty()) {
            std::vector<std::string> values;
            for (const cad::Text& t : lines) values.push_back(t.value);
            EXPECT_EQ(values, c.expected);
        } else {
            EXPECT_GT(lines.size(), 1u);
            EXPECT_EQ(joined, c.value); // wrapped at spaces, nothing lost
        }
    }
}

TEST(DxfWriter, R12HasNoHandlesNoSubclassesNoObjects)
{
    std::string text;
    ASSERT_TRUE(cad::WriteDxfToString(EveryKind(), text, {Version::AC1009, false}));
    EXPECT_TRUE(Values(text, 5).empty() || Values(text, 5).size() == 1); // only $HANDSEED may appear
    EXPECT_TRUE(Values(text, 100).empty());
    EXPECT_TRUE(Values(text, 330).empty());
    EXPECT_EQ(text.find("OBJECTS"), std::string::npos);
    EXPECT_EQ(text.find("BLOCK_RECORD"), std::string::npos);
    EXPECT_NE(text.find("$MODEL_SPACE"), std::string::npos);
}

TEST(DxfWriter, LaterVersionsGetUniqueHandlesBelowTheSeed)
{
    for (Version v : {Version::AC1015, Version::AC1032}) {
        std::string text;
        ASSERT_TRUE(cad::WriteDxfToString(EveryKind(), text, {v, false}));
        std::set<unsigned long long> seen;
        auto handles = Values(text, 5);
        auto dimHandles = Values(text, 105);
        handles.insert(handles.end(), dimHandles.begin(), dimHandles.end());
        ASSERT_GT(handles.size(), 40u);
        unsigned long long seed = std::stoull(handles.front(), nullptr, 16); // $HANDSEED comes first
        for (std::size_t i = 1; i < handles.size(); ++i) {
            unsigned long long h = std::stoull(handles[i], nullptr, 16);
            EXPECT_NE(h, 0u);
            EXPECT_TRUE(seen.insert(h).second) << "duplicate handle " << handles[i];
            EXPECT_LT(h, seed);
        }
    }
}

TEST(DxfWriter, R12ConversionsKeepTheGeometry)
{
    cad::Drawing src = EveryKind();
    std::string text;
    ASSERT_TRUE(cad::WriteDxfToString(src, text, {Version::AC1009, false}));
    cad::Drawing back;
    ASSERT_TRUE(cad::ReadDxfBuffer(text.data(), text.size(), back));
    std::vector<const cad::Polyline*> polys;
    std::vector<std::string> texts;
    for (const auto& e : back.ModelSpace().entities) {
        if (auto* p = e.As<cad::Polyline>()) polys.push_back(p);
        if (auto* t = e.As<cad::Text>()) texts.push_back(t->value);
        for (const cad::Text& t : LinesOfConvertedMText(back, e)) texts.push_back(t.value);
    }
    // LWPOLYLINE: same vertices, bulges and closed flag.
    const cad::Polyline* lw = polys.at(1); // in model-space order: ellipse, lwpolyline, 3D polyline, spline
    ASSERT_EQ(lw->vertices.size(), 3u);
    EXPECT_TRUE(lw->Closed());
    EXPECT_DOUBLE_EQ(lw->vertices[0].bulge, 0.5);
    // ELLIPSE: every point on the ellipse (x/4)^2 + (y/2)^2 = 1 around (20,0).
    const cad::Polyline* el = polys.at(0);
    ASSERT_GT(el->vertices.size(), 32u);
    EXPECT_TRUE(el->Closed());
    for (const auto& v : el->vertices) {
        double x = (v.position.x - 20) / 4, y = v.position.y / 2;
        EXPECT_NEAR(x * x + y * y, 1.0, 1e-9);
    }
    // SPLINE (clamped): starts and ends at its end control points.
    const cad::Polyline* sp = polys.at(3);
    EXPECT_NEAR(sp->vertices.front().position.x, 0, 1e-9);
    EXPECT_NEAR(sp->vertices.front().position.y, 10, 1e-9);
    EXPECT_NEAR(sp->vertices.back().position.x, 6, 1e-6);
    EXPECT_NEAR(sp->vertices.back().position.y, 10, 1e-6);
    // MTEXT paragraphs become TEXT lines without format codes.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "first"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "second"), texts.end());
}

TEST(DxfWriter, TextsAndColoursFollowTheVersion)
{
    cad::Drawing src = EveryKind();
    struct Case { Version v; bool escaped; bool trueColour; };
    const Case cases[] = {{Version::AC1009, true, false}, {Version::AC1015, true, false},
                          {Version::AC1018, true, true}, {Version::AC1021, false, true}, {Version::AC1032, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(cad::VersionName(c.v)));
        for (bool binary : {false, true}) {
            std::string out;
            ASSERT_TRUE(cad::WriteDxfToString(src, out, {c.v, binary}));
            EXPECT_EQ(out.find("\\U+4E2D\\U+6587") != std::string::npos, c.escaped);
            EXPECT_EQ(out.find("中文") != std::string::npos, !c.escaped);
            cad::Drawing back;
            ASSERT_TRUE(cad::ReadDxfBuffer(out.data(), out.size(), back));
            bool sawText = false, sawRed = false;
            for (const auto& e : back.ModelSpace().entities) {
                if (auto* t = e.As<cad::Text>(); t && t->value.find("Plan") == 0) {
                    EXPECT_EQ(t->value, "Plan 中文");
                    sawText = true;
                }
                if (e.layer == "Red") {
                    EXPECT_EQ(e.color.HasTrueColor(), c.trueColour);
                    EXPECT_EQ(e.color.index, cad::NearestAci(0xC80A0A));
                    sawRed = true;
                }
            }
            EXPECT_TRUE(sawText);
            EXPECT_TRUE(sawRed);
        }
    }
}

// A binary DXF holds a TOLERANCE's row breaks as they are: they are read into the caret form
// an ASCII file (and the DWG reader) gives, and so written into either form of DXF.
TEST(DxfWriter, ToleranceRowBreaksOfABinarySourceAreKept)
{
    const std::string dir = cadtest::CorpusDxfDir();
    if (dir.empty())
        GTEST_SKIP() << "corpus folder absent";
    auto texts = [](cad::Drawing& d) {
        std::vector<std::string> out;
        for (const auto& e : d.ModelSpace().entities)
            if (auto* u = e.As<cad::UnknownEntity>(); u && u->dxfName == "TOLERANCE")
                for (const cad::Tag& t : u->tags)
                    if (t.code == 1)
                        out.push_back(t.value);
        return out;
    };
    cad::Drawing ascii, binary;
    ASSERT_TRUE(cad::ReadDxf(dir + "/sample_AC1021_ascii.dxf", ascii));
    ASSERT_TRUE(cad::ReadDxf(dir + "/sample_AC1032_binary.dxf", binary));
    const std::vector<std::string> want = texts(ascii);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(texts(binary), want);
    for (bool asBinary : {false, true}) {
        SCOPED_TRACE(asBinary ? "binary" : "ASCII");
        std::string out;
        ASSERT_TRUE(cad::WriteDxfToString(binary, out, {Version::AC1032, asBinary}));
        cad::Drawing back;
        ASSERT_TRUE(cad::ReadDxfBuffer(out.data(), out.size(), back));
        EXPECT_EQ(texts(back), want);
    }
}

TEST(DxfWriter, ProducedDrawingsOpenCleanlyInEzdxf)
{
    cadtest::TempDir dir;
    std::vector<std::string> files;
    for (Version v : kAllVersions) {
        std::string path = dir / (std::string(cad::VersionName(v)) + ".dxf");
        ASSERT_TRUE(cad::WriteDxf(EveryKind(), path, {v, false}));
        files.push_back(path);
    }
    std::map<std::string, cadtest::EzdxfFile> ez;
    std::string why;
    if (!cadtest::EzdxfCheck(files, ez, why)) GTEST_SKIP() << why;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(ez[f].ok) << ez[f].reason;
        EXPECT_EQ(ez[f].errors, 0);
        for (const std::string& m : ez[f].messages)
            if (m.find("Deleted SEQEND") == std::string::npos) ADD_FAILURE() << m;
        EXPECT_EQ(ez[f].counts["LINE"], 2);
        EXPECT_EQ(ez[f].counts["INSERT"], f.find("AC1009") != std::string::npos ? 4 : 3); // R12: + the MTEXT's lines
        EXPECT_EQ(ez[f].counts["DIMENSION"], 1);
    }
}

TEST(DxfWriter, DictionaryEntriesWithoutANameAreLeftOut)
{
    // A drawing as a reader may hand it over: a root dictionary whose second
    // entry lost its name.
    cad::Drawing d = EveryKind();
    cad::Object root, a, b;
    root.dxfName = "DICTIONARY";
    root.handle = 0x100;
    root.tags = {{5, "100"}, {330, "0"}, {100, "AcDbDictionary"}, {281, 1},
                 {3, "ACAD_GROUP"}, {350, "101"}, {3, ""}, {350, "102"}};
    a.dxfName = b.dxfName = "DICTIONARY";
    a.handle = 0x101;
    b.handle = 0x102;
    a.owner = b.owner = 0x100;
    a.tags = {{5, "101"}, {330, "100"}, {100, "AcDbDictionary"}, {281, 1}};
    b.tags = {{5, "102"}, {330, "100"}, {100, "AcDbDictionary"}, {281, 1}};
    d.objects = {root, a, b};
    for (Version v : {Version::AC1012, Version::AC1015, Version::AC1032}) {
        SCOPED_TRACE(cad::VersionName(v));
        std::string out;
        ASSERT_TRUE(cad::WriteDxfToString(d, out, {v, false}));
        cad::Drawing back;
        ASSERT_TRUE(cad::ReadDxfBuffer(out.data(), out.size(), back));
        std::size_t named = 0;
        for (const cad::Object& o : back.objects) {
            if (o.dxfName != "DICTIONARY" && o.dxfName != "ACDBDICTIONARYWDFLT") continue;
            for (const cad::Tag& t : o.tags)
                if (t.code == 3) {
                    EXPECT_FALSE(t.value.empty()) << "in dictionary " << cad::FormatHandle(o.handle);
                    named += t.value == "ACAD_GROUP";
                }
        }
        EXPECT_EQ(named, 1u);
    }
}

TEST(DxfWriter, RecordsWithNothingButTheirKindAreReportedApart)
{
    // A reader may know an entity's or object's kind and nothing else.
    cad::Drawing d = EveryKind();
    cad::Entity table;
    table.data = cad::UnknownEntity{"ACAD_TABLE", {}};
    d.ModelSpace().entities.push_back(table);
    for (Version v : {Version::AC1015, Version::AC1032}) {
        SCOPED_TRACE(cad::VersionName(v));
        std::string out;
        cad::DxfWriteReport report;
        ASSERT_TRUE(cad::WriteDxfToString(d, out, {v, false}, &report));
        EXPECT_EQ(report.hollow, (std::map<std::string, std::size_t>{{"ACAD_TABLE", 1}}));
        EXPECT_EQ(report.dropped.count("ACAD_TABLE"), 0u); // nothing a version cannot hold
        EXPECT_EQ(out.find("ACAD_TABLE"), std::string::npos);
    }
}

// Objects whose owner the drawing does not carry (a reader left it out) go, and are named:
// an xrecord under a missing owner, and the one under that xrecord.
TEST(DxfWriter, ObjectsWithoutTheirOwnerAreLeftOutAndNamed)
{
    cad::Drawing d = EveryKind();
    cad::Object root, lost, under;
    root.dxfName = "DICTIONARY";
    root.handle = 0x100;
    root.tags = {{5, "100"}, {330, "0"}, {100, "AcDbDictionary"}, {281, 1}};
    lost.dxfName = under.dxfName = "XRECORD";
    lost.handle = 0x201;
    lost.owner = 0x200; // not in the drawing
    under.handle = 0x202;
    under.owner = 0x201;
    lost.tags = {{5, "201"}, {330, "200"}, {100, "AcDbXrecord"}, {1, "a"}};
    under.tags = {{5, "202"}, {330, "201"}, {100, "AcDbXrecord"}, {1, "b"}};
    d.objects = {root, lost, under};
    for (Version v : {Version::AC1015, Version::AC1032}) {
        SCOPED_TRACE(cad::VersionName(v));
        std::string out;
        cad::DxfWriteReport report;
        ASSERT_TRUE(cad::WriteDxfToString(d, out, {v, false}, &report));
        EXPECT_EQ(report.unowned, (std::map<std::string, std::size_t>{{"XRECORD", 2}}));
        EXPECT_EQ(out.find("AcDbXrecord"), std::string::npos);
    }
}

TEST(DxfWriter, OutputAppearsWholeOrNotAtAll)
{
    cadtest::TempDir dir;
    cad::Drawing d = EveryKind();
    // Into a folder that does not exist: an error and no file anywhere.
    cad::Status s = cad::WriteDxf(d, (dir / "missing/out.dxf"), {Version::AC1015, false});
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message.find('\n'), std::string::npos);
    EXPECT_TRUE(cadtest::FileNamesIn(dir.Path()).empty());
    // A successful write leaves only the output, replacing an older file.
    cadtest::WriteFile((dir / "out.dxf"), "old");
    ASSERT_TRUE(cad::WriteDxf(d, (dir / "out.dxf"), {Version::AC1015, false}));
    EXPECT_EQ(cadtest::FileNamesIn(dir.Path()), std::vector<std::string>{"out.dxf"});
    EXPECT_NE(cadtest::ReadFile((dir / "out.dxf")).find("AC1015"), std::string::npos);
}

TEST(DxfWriter, InsertOfAMissingBlockIsLeftOut)
{
    cad::Drawing d;
    cad::Insert ins;
    ins.blockName = "NOWHERE";
    d.ModelSpace().entities.push_back(Make(ins));
    d.ModelSpace().entities.push_back(Make(cad::Line{{0, 0, 0}, {1, 1, 0}}));
    std::string out;
    ASSERT_TRUE(cad::WriteDxfToString(d, out, {Version::AC1032, false}));
    cad::Drawing back;
    ASSERT_TRUE(cad::ReadDxfBuffer(out.data(), out.size(), back));
    ASSERT_EQ(back.ModelSpace().entities.size(), 1u);
    EXPECT_TRUE(back.ModelSpace().entities[0].As<cad::Line>());
}

} // namespace

namespace {

// Before 2007 texts go out in the drawing's code page; what it lacks is escaped.
TEST(DxfWriter, OldVersionsWriteTheDrawingsCodePage)
{
    cad::Drawing d;
    d.codepage = "ANSI_936";
    cad::Text t;
    t.value = "图纸 ก";
    d.ModelSpace().entities.push_back(Make(t));
    cadtest::TempDir dir;
    std::string path = (dir / "gbk.dxf");
    ASSERT_TRUE(cad::WriteDxf(d, path, {Version::AC1015, false}));
    std::string bytes = cadtest::ReadFile(path);
    EXPECT_NE(bytes.find("\xCD\xBC\xD6\xBD \\U+0E01"), std::string::npos); // GBK, then the Thai letter escaped
    EXPECT_NE(bytes.find("ANSI_936"), std::string::npos);
    cad::Drawing back;
    ASSERT_TRUE(cad::ReadDxf(path, back));
    EXPECT_EQ(back.ModelSpace().entities.at(0).As<cad::Text>()->value, "图纸 ก");
    // The independent reader decodes the code page too.
    cadtest::ProcessResult r = cadtest::RunProgram(
        {"/usr/bin/python3", "-c",
         "import ezdxf,sys; sys.stdout.buffer.write(ezdxf.readfile(sys.argv[1]).modelspace()[0].dxf.text.encode())",
         path});
    if (r.exitCode != 0) GTEST_SKIP() << "ezdxf not available: " << r.err.substr(0, 200);
    EXPECT_EQ(r.out.substr(0, std::string("图纸").size()), "图纸");
}

} // namespace
