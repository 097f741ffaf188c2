#include "CadBuilder.h"
#include "CurveFit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pdf2cad;

namespace {

// Cubic pieces approximating an arc from a0 to a1 (radians) in `n` pieces.
std::vector<Segment> arcPieces(Point c, double r, double a0, double a1, int n)
{
    std::vector<Segment> pieces;
    const double step = (a1 - a0) / n;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        const double s = a0 + i * step, e = s + step;
        const Point p0{c.x + r * std::cos(s), c.y + r * std::sin(s)};
        const Point p3{c.x + r * std::cos(e), c.y + r * std::sin(e)};
        pieces.push_back({true, {p0.x - k * r * std::sin(s), p0.y + k * r * std::cos(s)},
            {p3.x + k * r * std::sin(e), p3.y - k * r * std::cos(e)}, p3});
    }
    return pieces;
}

std::vector<const Segment*> pointers(const std::vector<Segment>& pieces)
{
    std::vector<const Segment*> out;
    for (const Segment& s : pieces)
        out.push_back(&s);
    return out;
}

} // namespace

TEST(CurveFit, FindsCirclesAndArcsWithTheirWayRound)
{
    struct Case {
        const char* name;
        double a0, a1;
        int pieces;
    };
    const Case cases[] = {
        {"quarter, counter-clockwise", 0, M_PI / 2, 1},
        {"quarter, clockwise", M_PI / 2, 0, 1},
        {"three quarters in three", M_PI, -M_PI / 2, 3},
        {"full circle in four", 0, 2 * M_PI, 4},
        {"full circle in seven", 1, 1 + 2 * M_PI, 7},
        {"small arc", 0.3, 0.35, 1},
    };
    const Point c{12.5, -40};
    const double r = 17.25;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto pieces = arcPieces(c, r, k.a0, k.a1, k.pieces);
        const Point start{c.x + r * std::cos(k.a0), c.y + r * std::sin(k.a0)};
        CircularRun arc;
        ASSERT_TRUE(FitCircle(start, pointers(pieces), arc));
        EXPECT_NEAR(arc.center.x, c.x, 1e-3);
        EXPECT_NEAR(arc.center.y, c.y, 1e-3);
        EXPECT_NEAR(arc.radius, r, 1e-3);
        EXPECT_NEAR(std::remainder(arc.startDeg - k.a0 * 180 / M_PI, 360), 0, 1e-3);
        EXPECT_NEAR(arc.sweepDeg, (k.a1 - k.a0) * 180 / M_PI, 1e-2);
    }
}

TEST(CurveFit, OtherCurvesStayCurves)
{
    CircularRun arc;
    const Segment straight{true, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_FALSE(FitCircle({0, 0}, {&straight}, arc));
    const Segment wave{true, {1, 2}, {2, -2}, {3, 0}};
    EXPECT_FALSE(FitCircle({0, 0}, {&wave}, arc));
    // An ellipse's quarter is no circle's.
    auto quarter = arcPieces({0, 0}, 10, 0, M_PI / 2, 1)[0];
    quarter.c2.y *= 2, quarter.to.y *= 2, quarter.c1.y *= 2;
    EXPECT_FALSE(FitCircle({10, 0}, {&quarter}, arc));
}

TEST(CadBuilder, LineweightsSnapToTheStandardSteps)
{
    EXPECT_EQ(LineweightFor(0), 0);
    EXPECT_EQ(LineweightFor(0.25), 25);
    EXPECT_EQ(LineweightFor(0.352778), 35);
    EXPECT_EQ(LineweightFor(0.705556), 70);
    EXPECT_EQ(LineweightFor(1.1), 106);
    EXPECT_EQ(LineweightFor(9.0), 211);
}

TEST(CadBuilder, LayerNamesKeepWhatDxfAllows)
{
    EXPECT_EQ(LayerName("Walls"), "Walls");
    EXPECT_EQ(LayerName("图层 1"), "图层 1");
    EXPECT_EQ(LayerName("a/b:c*d"), "a_b_c_d");
    EXPECT_EQ(LayerName("  "), "Layer");
    EXPECT_EQ(LayerName(""), "Layer");
}
