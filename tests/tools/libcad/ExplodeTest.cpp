// Kinds kept as groups that old versions cannot hold are taken apart into
// what they draw: R12 gets leader lines, arrowheads and text for a multileader,
// its block for a table, a polyface for a mesh, a polyline for a helix.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DownConvert.h"
#include "TestSupport.h"
#include "cad/DxfReader.h"
#include "cad/DxfWriter.h"

using cad::Entity;
using cad::Tag;
using cad::Tags;
using cad::Vec3;
using cad::Version;

namespace {

// Groups written "code=value|code=value…".
Tags Groups(const std::string& text) {
    Tags t;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, '|')) {
        std::size_t eq = item.find('=');
        t.emplace_back(std::stoi(item.substr(0, eq)), item.substr(eq + 1));
    }
    return t;
}

Entity Raw(const std::string& kind, const std::string& groups) {
    Entity e;
    e.handle = 0x640;
    e.layer = "Notes";
    e.data = cad::UnknownEntity{kind, Groups(groups)};
    return e;
}

// A multileader of one leader line from (0,0) to the root's connection (10,5),
// a dog-leg of 2 along x, text content "one\Ptwo" in style handle 11.
const std::string kLeaderGroups =
    "100=AcDbMLeader|270=2|300=CONTEXT_DATA{|40=1.0|10=12|20=5|30=0|41=2.5|140=1.5|145=1|"
    "174=1|175=6|176=0|177=0|290=1|304=one\\Ptwo|11=0|21=0|31=1|340=11|12=13|22=6|32=0|"
    "13=1|23=0|33=0|42=0|43=20|44=0|45=1|170=1|90=-1073741824|171=1|172=5|"
    "91=-1073741824|296=0|110=0|120=0|130=0|111=1|121=0|131=0|112=0|122=1|132=0|297=0|"
    "302=LEADER{|290=1|291=1|10=10|20=5|30=0|11=1|21=0|31=0|90=0|40=2|"
    "304=LEADER_LINE{|10=0|20=0|30=0|91=0|305=}|271=0|303=}|272=9|273=9|301=}|"
    "340=2AF|90=0|170=1|91=-1023410174|341=14|171=-2|290=1|291=1|41=2|42=1.5|172=2|343=11";
const std::string kBlockLeaderGroups =
    "100=AcDbMLeader|300=CONTEXT_DATA{|40=1|10=0|20=0|30=0|41=1|140=0|145=1|174=1|175=1|176=0|"
    "177=0|290=0|296=1|341=1F0|14=0|24=0|34=1|15=30|25=40|35=0|16=2|26=2|36=1|46=1."
    "5707963267948966|"
    "93=-1056964608|110=0|120=0|130=0|111=1|121=0|131=0|112=0|122=1|132=0|297=0|"
    "302=LEADER{|290=1|291=1|10=28|20=40|30=0|11=1|21=0|31=0|90=0|40=0|"
    "304=LEADER_LINE{|10=20|20=30|30=0|10=24|20=38|30=0|91=0|305=}|303=}|301=}|170=1|291=0";
const std::string kTableGroups =
    "100=AcDbBlockReference|2=*T1|10=5|20=6|30=0|100=AcDbTable|342=29B|11=1|21=0|31=0|90=22|"
    "91=1|92=1|141=9|142=60|1=cell text";
// A square and a pentagon sharing an edge.
const std::string kMeshGroups =
    "100=AcDbSubDMesh|71=2|72=0|91=0|92=7|10=0|20=0|30=0|10=1|20=0|30=0|10=1|20=1|30=0|"
    "10=0|20=1|30=0|10=2|20=0|30=0|10=2.5|20=1|30=0|10=2|20=2|30=0|93=11|90=4|90=0|90=1|"
    "90=2|90=3|90=5|90=1|90=4|90=5|90=6|90=2|94=0|95=0|90=0";
// A helix of one turn as a cubic spline over six control points.
const std::string kHelixGroups =
    "100=AcDbSpline|70=0|71=3|72=10|73=6|74=0|42=1e-10|43=1e-10|40=0|40=0|40=0|40=0|40=1|40=2|"
    "40=3|40=3|40=3|40=3|10=1|20=0|30=0|10=1|20=1|30=0.2|10=-1|20=1|30=0.4|10=-1|20=-1|30=0.6|"
    "10=1|20=-1|30=0.8|10=1|20=0|30=1|100=AcDbHelix|90=31|91=8|10=0|20=0|30=0|11=1|21=0|31=0|"
    "12=0|22=0|32=1|40=1|41=1|42=1|290=1|280=1";

cad::HandleNames Names() {
    cad::HandleNames n;
    n.styles[0x11] = "Notes";
    n.blocks[0x1F0] = "Arrow tag";
    return n;
}

std::vector<std::string> KindsOf(const std::vector<Entity>& parts) {
    std::vector<std::string> k;
    for (const Entity& e : parts)
        k.push_back(e.DxfName());
    return k;
}

} // namespace

// Per kind and target: which entities stand in, and what is named as left out.
TEST(Explode, EachKindBecomesWhatTheVersionHolds) {
    struct Case {
        const char* name;
        Entity entity;
        Version v;
        std::vector<std::string> parts, dropped;
    };
    const Case cases[] = {
        {"leader R12",
         Raw("MULTILEADER", kLeaderGroups),
         Version::AC1009,
         {"POLYLINE", "SOLID", "TEXT", "TEXT"},
         {}},
        {"leader R14",
         Raw("MULTILEADER", kLeaderGroups),
         Version::AC1014,
         {"POLYLINE", "SOLID", "MTEXT"},
         {}},
        {"leader 2000", Raw("MULTILEADER", kLeaderGroups), Version::AC1015, {"MULTILEADER"}, {}},
        {"block leader R12",
         Raw("MULTILEADER", kBlockLeaderGroups),
         Version::AC1009,
         {"POLYLINE", "INSERT"},
         {}},
        {"table R12", Raw("ACAD_TABLE", kTableGroups), Version::AC1009, {"INSERT"}, {}},
        {"table R13", Raw("ACAD_TABLE", kTableGroups), Version::AC1012, {"INSERT"}, {}},
        {"mesh R12", Raw("MESH", kMeshGroups), Version::AC1009, {"POLYLINE"}, {}},
        {"helix R14", Raw("HELIX", kHelixGroups), Version::AC1014, {"SPLINE"}, {}},
        {"helix R12", Raw("HELIX", kHelixGroups), Version::AC1009, {"POLYLINE"}, {}},
        {"light R14", Raw("LIGHT", "100=AcDbLight|90=1|1=Spot"), Version::AC1014, {}, {"LIGHT"}},
        {"light 2000", Raw("LIGHT", "100=AcDbLight|90=1|1=Spot"), Version::AC1015, {"LIGHT"}, {}},
        {"solid R12",
         Raw("3DSOLID", "100=AcDbModelerGeometry|70=1"),
         Version::AC1009,
         {},
         {"3DSOLID"}},
        {"table without its block",
         Raw("ACAD_TABLE", "100=AcDbBlockReference|10=0|20=0|30=0"),
         Version::AC1009,
         {},
         {"ACAD_TABLE"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> dropped;
        std::vector<Entity> parts = cad::DownConvert(c.entity, c.v, dropped, Names());
        EXPECT_EQ(KindsOf(parts), c.parts) << c.name;
        EXPECT_EQ(dropped, c.dropped) << c.name;
        // The first part keeps the handle others may refer to; the rest get new ones.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].handle, i == 0 ? c.entity.handle : 0u) << c.name << " part " << i;
            EXPECT_EQ(parts[i].layer, "Notes") << c.name;
        }
    }
}

// Raw groups are kept as read, damaged ones too: what they cannot stand in for sound
// is named as left out, never written with impossible numbers, never a crash.
TEST(Explode, DamagedGroupsAreNamedNotExploded) {
    struct Case {
        const char* name;
        Entity entity;
        std::vector<std::string> dropped;
    } const cases[] = {
        {"leader point nan", Raw("MULTILEADER", kLeaderGroups + "|10=nan"), {"MULTILEADER"}},
        {"text height inf", Raw("MULTILEADER", kLeaderGroups + "|41=inf"), {"MULTILEADER"}},
        {"huge mesh vertex", Raw("MESH", kMeshGroups + "|10=1e300|20=0|30=0"), {"MESH"}},
        {"faces past the list",
         Raw("MESH", "100=AcDbSubDMesh|92=3|10=0|20=0|30=0|10=1|20=0|30=0|"
                     "10=0|20=1|30=0|93=4|90=9|90=0|90=1|90=2"),
         {"MESH"}},
        {"face corner out of range",
         Raw("MESH", "100=AcDbSubDMesh|92=3|10=0|20=0|30=0|10=1|20=0|"
                     "30=0|10=0|20=1|30=0|93=4|90=3|90=0|90=1|90=7"),
         {"MESH"}},
        {"huge face count",
         Raw("MESH", "100=AcDbSubDMesh|92=2000000000|93=2000000000|90=5"),
         {"MESH"}},
        {"helix without points",
         Raw("HELIX", "100=AcDbSpline|70=0|71=3|100=AcDbHelix|40=1"),
         {"HELIX"}},
        {"leader braces unbalanced",
         Raw("MULTILEADER", "100=AcDbMLeader|300=CONTEXT_DATA{|302=LEADER{|"
                            "304=LEADER_LINE{|305=}|305=}|303=}|301=}|301=}"),
         {"MULTILEADER"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> dropped;
        std::vector<Entity> parts = cad::DownConvert(c.entity, Version::AC1009, dropped, Names());
        EXPECT_TRUE(parts.empty()) << c.name;
        EXPECT_EQ(dropped, c.dropped) << c.name;
    }
}

TEST(Explode, MultileaderKeepsItsLeaderTextAndBlock) {
    std::vector<std::string> dropped;
    std::vector<Entity> parts =
        cad::DownConvert(Raw("MULTILEADER", kLeaderGroups), Version::AC1014, dropped, Names());
    ASSERT_EQ(parts.size(), 3u);
    // Leader: its point, the root's connection, then the dog-leg.
    const auto* line = parts[0].As<cad::Polyline>();
    ASSERT_TRUE(line);
    std::vector<Vec3> pts;
    for (const cad::Vertex& v : line->vertices)
        pts.push_back(v.position);
    EXPECT_EQ(pts, (std::vector<Vec3>{{0, 0, 0}, {10, 5, 0}, {12, 5, 0}}));
    EXPECT_EQ(parts[0].color.index, 2); // the leader colour 0xC3000002
    // Arrowhead: a triangle with its tip at the leader's start, 1.5 long.
    const auto* head = parts[1].As<cad::Solid>();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->corners[0], (Vec3{0, 0, 0}));
    Vec3 mid = (head->corners[1] + head->corners[2]) * 0.5;
    EXPECT_NEAR(std::hypot(mid.x, mid.y), 1.5, 1e-12);
    const auto* text = parts[2].As<cad::MText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->value, "one\\Ptwo");
    EXPECT_EQ(text->insert, (Vec3{13, 6, 0}));
    EXPECT_EQ(text->height, 2.5);
    EXPECT_EQ(text->refWidth, 0); // laid out by its own breaks, never wrapped anew
    EXPECT_EQ(text->style, "Notes");
    EXPECT_EQ(parts[2].color.index, cad::Color::ByLayer);

    // With its text frame on (292), a closed polyline the landing gap (1) around the
    // text's measured width (20) and its two lines (2.5 high, 5/3 apart).
    parts = cad::DownConvert(Raw("MULTILEADER", kLeaderGroups + "|292=1"), Version::AC1014, dropped,
                             Names());
    ASSERT_EQ(KindsOf(parts), (std::vector<std::string>{"POLYLINE", "SOLID", "POLYLINE", "MTEXT"}));
    const auto* frame = parts[2].As<cad::Polyline>();
    EXPECT_TRUE(frame->Closed());
    std::vector<Vec3> corners;
    for (const cad::Vertex& v : frame->vertices)
        corners.push_back(v.position);
    const double bottom = 6 - (2.5 + 2.5 * 5 / 3.0) - 1;
    ASSERT_EQ(corners.size(), 4u);
    const Vec3 want[] = {{12, 7, 0}, {34, 7, 0}, {34, bottom, 0}, {12, bottom, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(corners[i].y, want[i].y, 1e-12) << i;
    }

    parts =
        cad::DownConvert(Raw("MULTILEADER", kBlockLeaderGroups), Version::AC1009, dropped, Names());
    ASSERT_EQ(parts.size(), 2u);
    // No dog-leg (291 0), no arrow size: two points and the connection.
    EXPECT_EQ(parts[0].As<cad::Polyline>()->vertices.size(), 3u);
    const auto* ins = parts[1].As<cad::Insert>();
    ASSERT_TRUE(ins);
    EXPECT_EQ(ins->blockName, "Arrow tag");
    EXPECT_EQ(ins->insert, (Vec3{30, 40, 0}));
    EXPECT_EQ(ins->scale, (Vec3{2, 2, 1}));
    EXPECT_NEAR(ins->rotation, 90, 1e-12);
    EXPECT_TRUE(dropped.empty());
}

// A table's block goes where the table is; a dimension's block is drawn where it
// is, whatever its measurement and text groups (41, 42) say.
TEST(Explode, TablesAndArcDimensionsInsertTheirBlocks) {
    struct Case {
        Entity entity;
        std::string block;
        Vec3 insert, scale;
        double rotation;
    } const cases[] = {
        {Raw("ACAD_TABLE", kTableGroups + "|41=7"), "*T1", {5, 6, 0}, {1, 1, 1}, 0},
        {Raw("ACAD_TABLE", "100=AcDbBlockReference|2=*T2|10=1|20=2|30=3|41=2|42=3|43=4|50=30|"
                           "100=AcDbTable|41=9"),
         "*T2",
         {1, 2, 3},
         {2, 3, 4},
         30},
        {Raw("ARC_DIMENSION", "100=AcDbDimension|280=0|2=*D5|10=6125|20=2865|30=0|11=6272|"
                              "21=3019|31=0|70=37|71=5|41=1.2|42=2675.6|3=ISO-25|"
                              "100=AcDbArcDimension|13=5486|23=2529|33=0|40=4.1|41=1.1"),
         "*D5",
         {0, 0, 0},
         {1, 1, 1},
         0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> dropped;
        std::vector<Entity> parts = cad::DownConvert(c.entity, Version::AC1009, dropped, Names());
        ASSERT_EQ(parts.size(), 1u) << c.block;
        const auto* ins = parts[0].As<cad::Insert>();
        ASSERT_TRUE(ins) << c.block;
        EXPECT_EQ(ins->blockName, c.block);
        EXPECT_EQ(ins->insert, c.insert) << c.block;
        EXPECT_EQ(ins->scale, c.scale) << c.block;
        EXPECT_EQ(ins->rotation, c.rotation) << c.block;
    }
}

TEST(Explode, MeshBecomesAPolyfaceOfItsFaces) {
    std::vector<std::string> dropped;
    std::vector<Entity> parts =
        cad::DownConvert(Raw("MESH", kMeshGroups), Version::AC1009, dropped, Names());
    ASSERT_EQ(parts.size(), 1u);
    const auto* p = parts[0].As<cad::Polyline>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->flags & 64, 64);
    ASSERT_EQ(p->vertices.size(), 7u + 1 + 3);
    EXPECT_EQ(p->meshM, 7);
    EXPECT_EQ(p->meshN, 4);
    EXPECT_EQ(p->vertices[6].position, (Vec3{2, 2, 0}));
    // The square as it is; the pentagon a fan whose inner edges are hidden.
    using F = std::array<int, 4>;
    EXPECT_EQ(p->vertices[7].faceIndices, (F{1, 2, 3, 4}));
    EXPECT_EQ(p->vertices[8].faceIndices, (F{2, 5, -6, 0}));
    EXPECT_EQ(p->vertices[9].faceIndices, (F{-2, 6, -7, 0}));
    EXPECT_EQ(p->vertices[10].faceIndices, (F{-2, 7, 3, 0}));
}

TEST(Explode, HelixKeepsItsCurve) {
    std::vector<std::string> dropped;
    std::vector<Entity> r14 =
        cad::DownConvert(Raw("HELIX", kHelixGroups), Version::AC1014, dropped, Names());
    ASSERT_EQ(r14.size(), 1u);
    const auto* s = r14[0].As<cad::Spline>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->degree, 3);
    EXPECT_EQ(s->knots.size(), 10u);
    ASSERT_EQ(s->controlPoints.size(), 6u);
    EXPECT_EQ(s->controlPoints[2], (Vec3{-1, 1, 0.4}));
    // R12: a 3D polyline through the curve, from the first control point to the last.
    std::vector<Entity> r12 =
        cad::DownConvert(Raw("HELIX", kHelixGroups), Version::AC1009, dropped, Names());
    ASSERT_EQ(r12.size(), 1u);
    const auto* p = r12[0].As<cad::Polyline>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->flags & 8, 8);
    ASSERT_GT(p->vertices.size(), 16u);
    EXPECT_EQ(p->vertices.front().position, (Vec3{1, 0, 0}));
    EXPECT_NEAR(p->vertices.back().position.z, 1, 1e-9);
}

// The corpus drawing written as R12 and R14: its multileader, table and arc
// dimension arrive as what they draw, read so by ezdxf, and named as exploded.
TEST(Explode, CorpusDrawingKeepsItsContentInOldVersions) {
    const std::string dir = cadtest::CorpusDxfDir();
    if (dir.empty())
        GTEST_SKIP() << "corpus folder not present";
    cad::Drawing src;
    ASSERT_TRUE(cad::ReadDxf(dir + "/example_2018.dxf", src).ok);
    cadtest::TempDir tmp;
    std::vector<std::string> files;
    for (Version v : {Version::AC1009, Version::AC1014}) {
        cad::DxfWriteReport report;
        std::string path = tmp / (std::string(cad::VersionName(v)) + ".dxf");
        ASSERT_TRUE(cad::WriteDxf(src, path, {v, false}, &report).ok);
        for (const char* kind : {"MULTILEADER", "ACAD_TABLE", "ARC_DIMENSION"})
            EXPECT_EQ(report.converted[std::string(kind) + " (exploded)"], 1u) << kind;
        EXPECT_EQ(report.dropped.count("MULTILEADER"), 0u);
        EXPECT_EQ(report.dropped["LIGHT"], 1u);
        files.push_back(path);
    }
    std::map<std::string, cadtest::EzdxfFile> ez;
    std::string why;
    if (!cadtest::EzdxfCheck(files, ez, why))
        GTEST_SKIP() << "ezdxf not available: " << why;
    for (const std::string& f : files) {
        ASSERT_TRUE(ez[f].ok) << f << ": " << ez[f].reason;
        EXPECT_EQ(ez[f].errors, 0) << f;
        EXPECT_EQ(ez[f].counts.count("MULTILEADER") + ez[f].counts.count("ACAD_TABLE"), 0u) << f;
        EXPECT_GE(ez[f].counts["SOLID"], 2) << f; // the source's one and the arrowhead
    }
}

// What stands in for an entity of paper space stays in paper space.
TEST(Explode, StandInsStayInTheirSpace) {
    Entity ellipse;
    ellipse.data = cad::Ellipse{{0, 0, 0}, {2, 0, 0}, 0.5, 0, 6.283185307179586};
    Entity leader = Raw("MULTILEADER", kLeaderGroups);
    for (Entity* e : {&ellipse, &leader}) {
        e->paperSpace = true;
        std::vector<std::string> dropped;
        std::vector<Entity> parts = cad::DownConvert(*e, Version::AC1009, dropped, Names());
        ASSERT_FALSE(parts.empty()) << e->DxfName();
        for (const Entity& p : parts)
            EXPECT_TRUE(p.paperSpace) << e->DxfName() << " as " << p.DxfName();
    }
}
