// The parser on small bodies: a box in both forms, a body of every curve kind, and
// damaged data, which must fail with a reason or yield what is sound, never crash.
#include "acis/AcisFile.h"
#include "acis/ModelerData.h"
#include "acis/SabText.h"
#include "acis/SatText.h"
#include "acis/Wireframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace cad;
using namespace cad::acis;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ACIS_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Edges EdgesOfData(const std::string& data) {
    ParseResult p = ParseModelerData(data);
    EXPECT_TRUE(p.file) << p.error;
    return p.file ? EdgesOf(*p.file) : Edges{};
}

// The box (10..20, 10..20, 0..5 after its transform) in the text form of version 7 and the
// binary form of version 21.8: the same six faces and twelve straight edges.
TEST(AcisParser, BoxInBothFormsGivesItsTwelveEdges) {
    for (const char* name : {"box.sat", "box.sab"}) {
        SCOPED_TRACE(name);
        Edges e = EdgesOfData(Fixture(name));
        EXPECT_EQ(e.faces, 6u);
        ASSERT_EQ(e.edges.size(), 12u);
        EXPECT_EQ(e.approximated, 0u);
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (const Entity& w : e.edges) {
            const Line* l = w.As<Line>();
            ASSERT_TRUE(l);
            EXPECT_NEAR(Length(l->end - l->start), Dot(l->end - l->start, {0, 0, 1}) != 0 ? 5 : 10,
                        1e-9);
            for (Vec3 p : {l->start, l->end}) {
                double c[3] = {p.x, p.y, p.z};
                for (int k = 0; k < 3; ++k)
                    lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
            }
        }
        EXPECT_NEAR(lo[0], 10, 1e-9);
        EXPECT_NEAR(hi[0], 20, 1e-9);
        EXPECT_NEAR(lo[1], 10, 1e-9);
        EXPECT_NEAR(hi[1], 20, 1e-9);
        EXPECT_NEAR(lo[2], 0, 1e-9);
        EXPECT_NEAR(hi[2], 5, 1e-9);
    }
}

// A cylinder-like body of release 4: a full circle, an elliptical arc, a B-spline from the
// intcurve's data, and a curve kind not read, drawn straight between its ends and said so.
TEST(AcisParser, CurvesBecomeCirclesEllipsesSplinesAndApproximatedLines) {
    Edges e = EdgesOfData(Fixture("curves.sat"));
    EXPECT_EQ(e.faces, 3u);
    ASSERT_EQ(e.edges.size(), 4u);
    EXPECT_EQ(e.approximated, 1u);

    const Circle* c = e.edges[0].As<Circle>();
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->radius, 5);
    EXPECT_EQ(e.edges[0].extrusion, (Vec3{0, 0, 1}));

    const Ellipse* el = e.edges[1].As<Ellipse>();
    ASSERT_TRUE(el);
    EXPECT_EQ(el->center, (Vec3{0, 0, 10}));
    EXPECT_EQ(el->majorAxis, (Vec3{4, 0, 0}));
    EXPECT_DOUBLE_EQ(el->ratio, 0.5);
    EXPECT_NEAR(el->startParam, 0, 1e-12);
    EXPECT_NEAR(el->endParam, std::acos(-1) / 2, 1e-12);

    const Spline* s = e.edges[2].As<Spline>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->degree, 3);
    EXPECT_EQ(s->knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(s->controlPoints.size(), 4u);
    EXPECT_EQ(s->controlPoints.front(), (Vec3{0, 2, 10}));
    EXPECT_EQ(s->controlPoints.back(), (Vec3{3, 2, 10}));

    const Line* l = e.edges[3].As<Line>();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->start, (Vec3{3, 2, 10}));
    EXPECT_EQ(l->end, (Vec3{4, 0, 10}));
}

// An arc in a tilted plane keeps its plane (extrusion) and its ends in drawing space.
TEST(AcisParser, ArcInATiltedPlaneEndsAtItsVertices) {
    std::string sat = "400 0 1 0\n1 x 1 y 1 z\n1 1e-06 1e-10\n"
                      "edge $-1 $1 $2 $-1 $3 forward #\n"
                      "vertex $-1 $0 $4 #\nvertex $-1 $0 $5 #\n"
                      "ellipse-curve $-1 1 2 3 0 -1 0 2 0 0 1 I I #\n"
                      "point $-1 3 2 3 #\npoint $-1 1 2 1 #\nEnd-of-ACIS-data\n";
    Edges e = EdgesOfData(sat);
    ASSERT_EQ(e.edges.size(), 1u);
    const Arc* a = e.edges[0].As<Arc>();
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->radius, 2);
    EXPECT_EQ(e.edges[0].extrusion, (Vec3{0, -1, 0}));
    // Back to drawing space through the plane's axes: the arc's ends are the vertices.
    Vec3 n{0, -1, 0}, ax = Unit(Cross({0, 0, 1}, n)), ay = Cross(n, ax);
    auto at = [&](double deg) {
        double r = deg * std::acos(-1) / 180;
        Vec3 oc = a->center;
        return ax * (oc.x + 2 * std::cos(r)) + ay * (oc.y + 2 * std::sin(r)) + n * oc.z;
    };
    Vec3 s = at(a->startAngle), f = at(a->endAngle);
    EXPECT_NEAR(Length(s - Vec3{3, 2, 3}), 0, 1e-9);
    EXPECT_NEAR(Length(f - Vec3{1, 2, 1}), 0, 1e-9);
}

TEST(AcisParser, DamagedDataFailsWithAReasonOrKeepsWhatIsSound) {
    const std::string box = Fixture("box.sat"), sab = Fixture("box.sab");
    struct Case {
        const char* what;
        std::string data;
        bool parses;
    } cases[] = {
        {"empty", "", false},
        {"no header", "hello world", false},
        {"text cut in a record", box.substr(0, box.size() / 2), false},
        {"binary cut short", sab.substr(0, sab.size() / 2), false},
        {"binary signature only", sab.substr(0, 15), false},
        {"unknown binary tag", sab.substr(0, 200) + std::string("\x42\x11", 2), false},
        {"string longer than the data", "700 0 1 0\n@9999 x\n", false},
        // A NUL once stopped the text reader's words without moving on: it ran out of memory.
        {"NUL byte in a record",
         std::string("400 0 1 0\n1 x 1 y 1 z\n1 1e-06 1e-10\nbody $-1 \0 $1 #\n", 52), true},
        {"pointers past the records",
         "400 0 1 0\n1 x 1 y 1 z\n1 1e-06 1e-10\nedge $-1 $7 $99 $-1 $-5 forward #\n", true},
        {"spline with impossible counts",
         "400 0 1 0\n1 x 1 y 1 z\n1 1e-06 1e-10\nedge $-1 $1 $1 $-1 $2 forward #\n"
         "vertex $-1 $0 $3 #\nintcurve-curve $-1 forward { exactcur nubs 3 open 99999999 0 "
         "3 1 3 } I I #\npoint $-1 0 0 0 #\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParseResult p = ParseModelerData(c.data);
        EXPECT_EQ(bool(p.file), c.parses) << p.error;
        if (!p.file) {
            EXPECT_FALSE(p.error.empty());
            continue;
        }
        Edges e = EdgesOf(*p.file);
        EXPECT_TRUE(e.edges.empty()); // nothing sound to draw
    }
}

// Targets before 2013 carry SAT text: the binary box becomes text of its release that reads
// as the same box; a keyword the conversion cannot spell fails it, saying where.
TEST(AcisSatText, BinaryBodyBecomesTextOfTheSameBody) {
    SatConversion c = SabToSat(Fixture("box.sab"));
    ASSERT_TRUE(c.text) << c.error;
    EXPECT_EQ(c.text->substr(0, 6), "21800 ");
    Edges text = EdgesOfData(*c.text), binary = EdgesOfData(Fixture("box.sab"));
    ASSERT_EQ(text.edges.size(), binary.edges.size());
    EXPECT_EQ(text.faces, binary.faces);
    for (size_t k = 0; k < text.edges.size(); ++k) {
        const Line *a = text.edges[k].As<Line>(), *b = binary.edges[k].As<Line>();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->start, b->start);
        EXPECT_EQ(a->end, b->end);
    }
    EXPECT_NE(c.text->find("face $-1 -1 $-1"), std::string::npos);
    EXPECT_NE(c.text->find(" forward single #"), std::string::npos);

    AcisFile f;
    f.version = 21800;
    Record r{"torus-surface", {Token{Token::Enum, 2}}};
    f.records.push_back(r);
    c = ToSat(f);
    EXPECT_FALSE(c.text);
    EXPECT_NE(c.error.find("torus-surface"), std::string::npos);
}

// 2013+ targets keep bodies in the binary form: the text box becomes a binary body of its
// release with the same edges, points typed as points; a record whose layout is not known
// (here a cone's surface) fails the conversion, saying which.
TEST(AcisSabText, TextBodyBecomesBinaryOfTheSameBody) {
    SabConversion c = SatToSab(Fixture("box.sat"));
    ASSERT_TRUE(c.bytes) << c.error;
    ParseResult p = ParseSab(*c.bytes);
    ASSERT_TRUE(p.file) << p.error;
    EXPECT_EQ(p.file->version, 700);
    Edges binary = EdgesOf(*p.file), text = EdgesOfData(Fixture("box.sat"));
    ASSERT_EQ(binary.edges.size(), text.edges.size());
    EXPECT_EQ(binary.faces, text.faces);
    for (size_t k = 0; k < text.edges.size(); ++k)
        EXPECT_EQ(binary.edges[k].As<Line>()->start, text.edges[k].As<Line>()->start);
    bool typedPoint = false;
    for (const Record& r : p.file->records)
        if (r.type == "point")
            typedPoint = r.fields.back().kind == Token::Position;
    EXPECT_TRUE(typedPoint);
    // And back to text, as a pre-2013 target takes it.
    SatConversion back = ToSat(*p.file);
    ASSERT_TRUE(back.text) << back.error;
    EXPECT_EQ(EdgesOfData(*back.text).edges.size(), 12u);

    c = SatToSab(Fixture("curves.sat"));
    EXPECT_FALSE(c.bytes);
    EXPECT_NE(c.error.find("cone-surface"), std::string::npos) << c.error;
}

// DXF groups hold the text enciphered; a caret that results is written "^ ", never split
// from its space where a long line is continued in a group 3.
TEST(AcisModelerData, GroupsKeepTheTextThroughEncipheringAndLongLines) {
    std::string sat = "400 0 1 0\n" + std::string(300, 'A') + " " + std::string(10, 'b') + "\n";
    Tags tags;
    AppendSatGroups(sat, tags);
    ASSERT_GE(tags.size(), 3u);
    EXPECT_EQ(tags[0].code, 1);
    EXPECT_EQ(tags[0].value, Encipher("400 0 1 0"));
    EXPECT_EQ(tags[1].code, 1);
    EXPECT_EQ(tags[2].code, 3);
    for (const Tag& t : tags) {
        EXPECT_LE(t.value.size(), 255u);
        EXPECT_NE(t.value.back(), '^') << "caret split from its space";
    }
    UnknownEntity u{"3DSOLID", tags};
    EXPECT_EQ(ModelerData(u), sat);
    // A DWG stores the enciphered caret as it is.
    EXPECT_EQ(Decipher(Encipher("AutoCAD", false), false), "AutoCAD");
    EXPECT_EQ(Encipher("A", true), "^ ");
}

} // namespace
