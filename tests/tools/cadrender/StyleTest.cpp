// Colours, layer visibility, linetypes and lineweights as the renderer resolves them.
#include "RenderFixture.h"
#include <gtest/gtest.h>

using namespace rendertest;
using cadrender::Rgb;

namespace {

struct ColourCase {
    const char* name;
    cad::Color entity;
    int layerAci;
    cad::Color insert;       // colour of the reference the entity sits in (ByLayer: none)
    bool inBlock;
    cadrender::RenderOptions opt;
    Rgb expected;
};

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, ResolvesToPaperColour)
{
    const ColourCase& c = GetParam();
    cad::Drawing d = NewDrawing();
    AddLayer(d, "L", c.layerAci);
    cad::Entity line = LineEntity({0, 0}, {1, 0}, "L");
    line.color = c.entity;
    if (c.inBlock) {
        AddBlock(d, "B", {line});
        cad::Entity ins = InsertEntity("B", {0, 0, 0});
        ins.color = c.insert;
        d.ModelSpace().entities.push_back(ins);
    } else {
        d.ModelSpace().entities.push_back(line);
    }
    Recorded r = Render(d, c.opt);
    ASSERT_EQ(r.strokes.size(), 1u);
    const Rgb& got = r.strokes[0].stroke.color;
    EXPECT_NEAR(got.r, c.expected.r, 1e-9);
    EXPECT_NEAR(got.g, c.expected.g, 1e-9);
    EXPECT_NEAR(got.b, c.expected.b, 1e-9);
}

const cadrender::RenderOptions kWhite{}, kBlack{true, false}, kGray{false, true};
const double kRedGray = 0.299 * 0.8;

INSTANTIATE_TEST_SUITE_P(Colours, ColourTest, ::testing::Values(
    ColourCase{"Aci7BlackOnWhite", cad::Color::Index(7), 1, {}, false, kWhite, {0, 0, 0}},
    ColourCase{"Aci7WhiteOnBlack", cad::Color::Index(7), 1, {}, false, kBlack, {1, 1, 1}},
    ColourCase{"ByLayerTakesLayer", cad::Color{}, 1, {}, false, kWhite, {1, 0, 0}},
    ColourCase{"ByLayerOfLayer7OnBlack", cad::Color{}, 7, {}, false, kBlack, {1, 1, 1}},
    ColourCase{"ByBlockTakesInsert", cad::Color::Index(0), 1, cad::Color::Index(3), true, kWhite, {0, 1, 0}},
    ColourCase{"ByBlockAtTopIsForeground", cad::Color::Index(0), 1, {}, false, kWhite, {0, 0, 0}},
    ColourCase{"TrueColourWins", cad::Color::Rgb(10, 20, 30), 1, {}, false, kWhite, {10 / 255.0, 20 / 255.0, 30 / 255.0}},
    ColourCase{"GrayOfRed", cad::Color::Index(1), 1, {}, false, kGray, {kRedGray, kRedGray, kRedGray}},
    ColourCase{"IndexedAci5", cad::Color::Index(5), 1, {}, false, kWhite, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerVisibility, OffAndFrozenLayersAndTheirReferences)
{
    cad::Drawing d = NewDrawing();
    AddLayer(d, "On", 1);
    AddLayer(d, "Off", -2);          // negative colour: off
    AddLayer(d, "Frozen", 3, 1);
    AddBlock(d, "B", {LineEntity({0, 0}, {1, 0}, "0"), LineEntity({0, 1}, {1, 1}, "On")});
    auto& ms = d.ModelSpace().entities;
    ms.push_back(LineEntity({0, 10}, {1, 10}, "On"));
    ms.push_back(LineEntity({0, 11}, {1, 11}, "Off"));
    ms.push_back(LineEntity({0, 12}, {1, 12}, "Frozen"));
    // Off layer: its layer-0 entity inherits "off" and hides, the one on "On" shows.
    ms.push_back(InsertEntity("B", {100, 0, 0}, 0, {1, 1, 1}, "Off"));
    // Frozen layer: the whole reference hides.
    ms.push_back(InsertEntity("B", {200, 0, 0}, 0, {1, 1, 1}, "Frozen"));
    cad::Entity invisible = LineEntity({0, 13}, {1, 13}, "On");
    invisible.invisible = true;
    ms.push_back(invisible);

    Recorded r = Render(d);
    std::vector<std::pair<double, double>> starts;
    for (const auto& s : r.strokes) starts.push_back({s.path.Points()[0].x, s.path.Points()[0].y});
    EXPECT_EQ(starts, (std::vector<std::pair<double, double>>{{0, 10}, {100, 1}}));
}

std::vector<cad::LinetypeElement> Elements(std::initializer_list<double> lengths)
{
    std::vector<cad::LinetypeElement> out;
    for (double l : lengths) {
        cad::LinetypeElement e;
        e.length = l;
        out.push_back(e);
    }
    return out;
}

TEST(Linetype, DashesScaleWithLtscaleEntityScaleAndReference)
{
    cad::Drawing d = NewDrawing();
    cad::Linetype dashed;
    dashed.name = "DASHED";
    dashed.elements = Elements({0.5, -0.25});
    d.tables.linetypes.records.push_back(dashed);
    d.SetHeader("$LTSCALE", {cad::Tag(40, 2.0)});
    cad::Entity line = LineEntity({0, 0}, {1, 0});
    line.linetype = "dashed";
    line.linetypeScale = 3;
    AddBlock(d, "B", {line});
    d.ModelSpace().entities.push_back(line);
    d.ModelSpace().entities.push_back(InsertEntity("B", {0, 5, 0}, 30, {10, 10, 1}));
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 2u);
    EXPECT_EQ(r.strokes[0].stroke.dashes, (std::vector<double>{3, 1.5}));
    ASSERT_EQ(r.strokes[1].stroke.dashes.size(), 2u);
    EXPECT_NEAR(r.strokes[1].stroke.dashes[0], 30, 1e-9);
    EXPECT_NEAR(r.strokes[1].stroke.dashes[1], 15, 1e-9);
}

TEST(Linetype, PatternStartingWithAGapAndEndingWithADash)
{
    cad::Drawing d = NewDrawing();
    cad::Linetype lt;
    lt.name = "ODD";
    lt.elements = Elements({-0.2, 1.0, 0.0, -0.3, 0.4});
    d.tables.linetypes.records.push_back(lt);
    cad::Entity line = LineEntity({0, 0}, {1, 0});
    line.linetype = "ODD";
    d.ModelSpace().entities.push_back(line);
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 1u);
    // on/off alternating, starting "on": dash+dot run 1.0, gap 0.3, dash 0.4 then the leading gap 0.2
    EXPECT_EQ(r.strokes[0].stroke.dashes, (std::vector<double>{1.0, 0.3, 0.4, 0.2}));
}

TEST(Lineweight, MillimetresToPointsWithByLayerAndDefault)
{
    cad::Drawing d = NewDrawing();
    AddLayer(d, "Thick", 1).lineweight = 100;
    d.SetHeader("$LWDEFAULT", {cad::Tag(370, 35)});
    cad::Entity own = LineEntity({0, 0}, {1, 0});
    own.lineweight = 50;
    cad::Entity byLayer = LineEntity({0, 1}, {1, 1}, "Thick");
    cad::Entity byDefault = LineEntity({0, 2}, {1, 2});
    byDefault.lineweight = cad::lineweight::Default;
    d.ModelSpace().entities = {own, byLayer, byDefault};
    Recorded r = Render(d);
    ASSERT_EQ(r.strokes.size(), 3u);
    const double mmToPt = 72.0 / 25.4;
    EXPECT_NEAR(r.strokes[0].stroke.width, 0.50 * mmToPt, 1e-9);
    EXPECT_NEAR(r.strokes[1].stroke.width, 1.00 * mmToPt, 1e-9);
    EXPECT_NEAR(r.strokes[2].stroke.width, 0.35 * mmToPt, 1e-9);
    EXPECT_FALSE(r.strokes[0].stroke.widthInDrawingUnits);
}

} // namespace
