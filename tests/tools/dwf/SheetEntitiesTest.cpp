// What each kind of W2D primitive becomes in the drawing: pure functions of the
// read stream and the sheet's mapping, checked case by case.
#include "SheetEntities.h"
#include "SheetMapping.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using dwf::w2d::Primitive;
using dwf::w2d::Shape;

dwf::w2d::Stream Parse(const std::string& body) {
    dwf::w2d::Stream s;
    std::string error;
    EXPECT_TRUE(dwf::w2d::ReadW2d("(W2D V06.00)\n" + body + "\n(EndOfDWF)", s, error)) << error;
    EXPECT_TRUE(s.complete) << s.breakReason;
    return s;
}

// A sheet in millimetres, a tenth of a millimetre per logical unit.
dwf::Sheet MmSheet() {
    dwf::Sheet sheet;
    sheet.paperUnits = "mm";
    sheet.streams.push_back({"", true, {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
    return sheet;
}

dwfimport::SheetEntities Build(const std::string& body, const dwf::Sheet& sheet = MmSheet()) {
    dwf::w2d::Stream s = Parse(body);
    auto map = dwfimport::MappingFor(sheet, sheet.streams[0], s);
    return dwfimport::BuildEntities(s, map, [&](int n) {
        auto it = s.layerNames.find(n);
        return it == s.layerNames.end() ? std::string("0") : it->second;
    });
}

TEST(SheetEntities, EachPrimitiveKindBecomesItsEntity) {
    struct Case {
        const char* body;
        const char* kind;
        std::size_t count;
    };
    const Case cases[] = {
        {"L 0,0 100,0", "LINE", 1},
        {"P 2 0,0 100,0", "LINE", 1}, // a two-point polyline is a line
        {"P 3 0,0 100,0 100,100", "LWPOLYLINE", 1},
        {"F P 3 0,0 100,0 100,100", "HATCH", 1},
        {"(Contour 2 4 3 0,0 90,0 90,90 0,90 10,10 20,10 20,20)", "HATCH", 1},
        {"R 50,50 10", "CIRCLE", 1},
        {"(Circle 50,50 10 0,16384)", "ARC", 1},
        {"E 50,50 20,10", "ELLIPSE", 1},
        {"F R 50,50 10", "HATCH", 1},
        {"T 4 0,0 10,0 0,10 10,10", "SOLID", 2},
        {"M 3 1,1 2,2 3,3", "POINT", 3},
        {"(Bezier 1 0,0 10,10 20,10 30,0)", "SPLINE", 1},
        {"(Text 10,10 'Hello')", "TEXT", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto built = Build(c.body);
        ASSERT_EQ(built.entities.size(), c.count);
        for (const auto& e : built.entities)
            EXPECT_EQ(e.DxfName(), c.kind);
        EXPECT_TRUE(built.leftOut.empty());
    }
}

TEST(SheetEntities, GeometryInPaperUnits) {
    auto built = Build("(LineWeight 5)(Color 1,2,3,255)(Layer 4 'Walls')\n"
                       "L 10,20 110,20\n"
                       "(Contour 2 4 3 0,0 90,0 90,90 0,90 10,10 20,10 20,20)\n"
                       "(Circle 50,50 10 0,16384)\n"
                       "(Ellipse 0,0 20,10 0,0 16384)\n"
                       "(Font (Height 30)(Rotation 16384)(Widthscale 512))(Text 10,10 '平面')");
    ASSERT_EQ(built.entities.size(), 5u);
    const cad::Entity& line = built.entities[0];
    EXPECT_EQ(line.layer, "Walls");
    EXPECT_EQ(line.color, cad::Color::Rgb(1, 2, 3));
    // The stream's default white, like black, is the foreground colour.
    EXPECT_EQ(Build("L 0,0 1,1 (Color 0,0,0,255) L 0,0 1,1").entities.at(0).color,
              cad::Color::Index(7));
    EXPECT_EQ(Build("(Color 0,0,0,255) L 0,0 1,1").entities.at(0).color, cad::Color::Index(7));
    EXPECT_EQ(line.lineweight, 50); // 5 units of 0.1 mm
    const auto* l = line.As<cad::Line>();
    EXPECT_DOUBLE_EQ(l->start.x, 1.0);
    EXPECT_DOUBLE_EQ(l->end.x, 11.0);
    const auto* h = built.entities[1].As<cad::Hatch>();
    ASSERT_EQ(h->paths.size(), 2u); // the hole is kept
    EXPECT_EQ(h->paths[0].polyline.size(), 4u);
    EXPECT_EQ(h->paths[1].polyline.size(), 3u);
    const auto* a = built.entities[2].As<cad::Arc>();
    EXPECT_DOUBLE_EQ(a->radius, 1.0);
    EXPECT_DOUBLE_EQ(a->endAngle, 90.0);
    const auto* e = built.entities[3].As<cad::Ellipse>();
    EXPECT_NEAR(e->majorAxis.x, 0.0, 1e-12); // tilted a quarter turn
    EXPECT_NEAR(e->majorAxis.y, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(e->ratio, 0.5);
    const auto* t = built.entities[4].As<cad::Text>();
    EXPECT_EQ(t->value, "平面");
    EXPECT_DOUBLE_EQ(t->height, 3.0);
    EXPECT_DOUBLE_EQ(t->rotation, 90.0);
    EXPECT_DOUBLE_EQ(t->widthFactor, 0.5);
}

// Filled curves keep their curves as hatch edges; a wedge closes through its centre.
TEST(SheetEntities, FilledCurvesAreBoundedByThemselves) {
    auto built = Build("F R 50,50 10\n(Circle 50,50 10 0,16384)\n(Ellipse 0,0 20,10 0,16384 0)");
    ASSERT_EQ(built.entities.size(), 3u);
    auto kinds = [](const cad::Entity& e) {
        std::vector<int> k;
        for (const auto& edge : e.As<cad::Hatch>()->paths.at(0).edges)
            k.push_back(edge.kind);
        return k;
    };
    using E = cad::HatchEdge;
    EXPECT_EQ(kinds(built.entities[0]), (std::vector<int>{E::ArcEdge}));
    EXPECT_EQ(kinds(built.entities[1]), (std::vector<int>{E::LineEdge, E::ArcEdge, E::LineEdge}));
    EXPECT_EQ(kinds(built.entities[2]),
              (std::vector<int>{E::LineEdge, E::EllipseEdge, E::LineEdge}));
    const auto& wedge = built.entities[1].As<cad::Hatch>()->paths[0].edges;
    EXPECT_NEAR(wedge[0].p2.x, 6.0, 1e-12); // from the centre (5, 5) to the start at 0 degrees
    EXPECT_NEAR(wedge[2].p1.y, 6.0, 1e-12); // back from the end at 90 degrees
    EXPECT_DOUBLE_EQ(built.entities[2].As<cad::Hatch>()->paths[0].edges[1].endAngle, 90.0);
}

TEST(SheetEntities, MarkedParagraphBecomesOneMText) {
    auto built = Build("(Font (Height 10)(Flags 160))(Text 0,100 'First {a}')\n"
                       "(Font (Flags 128))(Text 0,80 'Second')\n"
                       "(Font (Flags 192))(Text 0,60 'Third')\n"
                       "(Font (Flags 0))(Text 0,0 'Alone')");
    ASSERT_EQ(built.entities.size(), 2u);
    const auto* m = built.entities[0].As<cad::MText>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, "First \\{a\\}\\PSecond\\PThird");
    EXPECT_DOUBLE_EQ(m->insert.y, 11.0);           // the first baseline plus one height
    EXPECT_NEAR(m->lineSpacingFactor, 1.2, 1e-12); // 2 mm apart at 1 mm height
    EXPECT_NE(built.entities[1].As<cad::Text>(), nullptr);
}

// A stream read through a sink is built a batch at a time: a paragraph whose lines
// fall into two batches is still one MTEXT, one that something else breaks is none,
// and the result is that of the stream read whole.
TEST(SheetEntities, StreamedBatchesBuildWhatTheWholeStreamBuilds) {
    const std::string paragraph = "(Font (Height 10)(Flags 160))(Text 0,100 'First')\n"
                                  "(Font (Flags 128))(Text 0,80 'Second')\n"
                                  "(Font (Flags 192))(Text 0,60 'Third')\n";
    const std::string broken = "(Font (Flags 160))(Text 0,40 'Open')\nL 0,0 1,1\n"
                               "(Font (Flags 192))(Text 0,20 'Closed')\n";
    for (std::size_t lines : {0u, 4094u, 4095u, 4096u, 8191u}) {
        SCOPED_TRACE(lines);
        std::string body;
        for (std::size_t i = 0; i < lines; ++i)
            body += "L 0," + std::to_string(i) + " 10," + std::to_string(i) + "\n";
        body += paragraph + broken;
        const std::string bytes = "(W2D V06.00)\n" + body + "(EndOfDWF)";
        const dwf::Sheet sheet = MmSheet();
        auto layer0 = [](int) { return std::string("0"); };

        dwf::w2d::Stream whole;
        std::string error;
        ASSERT_TRUE(dwf::w2d::ReadW2d(bytes, whole, error));
        auto map = dwfimport::MappingFor(sheet, sheet.streams[0], whole);
        const dwfimport::SheetEntities expected = dwfimport::BuildEntities(whole, map, layer0);

        dwfimport::EntityBuilder builder(map, layer0);
        dwf::w2d::Stream streamed;
        std::size_t batches = 0;
        ASSERT_TRUE(dwf::w2d::ReadW2d(bytes, streamed, error, [&](auto& batch) {
            ++batches;
            builder.Take(batch);
        }));
        const dwfimport::SheetEntities got = builder.Finish();
        EXPECT_TRUE(streamed.primitives.empty());
        EXPECT_EQ(streamed.primitiveCount, whole.primitives.size());
        EXPECT_EQ(batches, whole.primitives.size() / 4096 + 1);

        ASSERT_EQ(got.entities.size(), lines + 4); // the MTEXT, a text, a line, a text
        ASSERT_EQ(expected.entities.size(), got.entities.size());
        const auto* m = got.entities[lines].As<cad::MText>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->value, "First\\PSecond\\PThird");
        EXPECT_EQ(got.entities[lines + 1].As<cad::Text>()->value, "Open");
        EXPECT_EQ(got.entities[lines + 3].As<cad::Text>()->value, "Closed");
        for (std::size_t i = 0; i < got.entities.size(); ++i)
            EXPECT_EQ(got.entities[i].data.index(), expected.entities[i].data.index()) << i;
    }
}

TEST(SheetEntities, StreamUnitsGiveTheDrawingsUnits) {
    // 100 logical units a metre, the origin at logical (1000, 2000).
    dwf::w2d::Stream s = Parse(
        "(Units meters ((100 0 0 0)(0 100 0 0)(0 0 1 0)(1000 2000 0 1)))\nL 1000,2000 1100,2100");
    dwf::Sheet sheet = MmSheet();
    auto map = dwfimport::MappingFor(sheet, sheet.streams[0], s);
    EXPECT_EQ(map.insUnits, 6);
    EXPECT_DOUBLE_EQ(map.paperToMm, 0.1); // line weights still measure on paper
    auto built = dwfimport::BuildEntities(s, map, [](int) { return std::string("0"); });
    const auto* l = built.entities.at(0).As<cad::Line>();
    EXPECT_NEAR(l->start.x, 0.0, 1e-12);
    EXPECT_NEAR(l->end.x, 1.0, 1e-12);
    EXPECT_NEAR(l->end.y, 1.0, 1e-12);
}

TEST(SheetEntities, LineweightsSnapToTheDrawingFormatsSteps) {
    const std::pair<double, int> cases[] = {{0, 0}, {0.254, 25}, {0.26, 25}, {0.33, 35}, {5, 211}};
    for (auto [mm, lw] : cases)
        EXPECT_EQ(dwfimport::NearestLineweight(mm), lw) << mm;
}

} // namespace
