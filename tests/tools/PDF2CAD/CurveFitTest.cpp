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

// The pieces as a PDF brings them: each coordinate on a writer's grid (`gridMm`, 0 for
// none) and then in single precision, as the PDF reader hands it over.
std::vector<Segment> asRead(std::vector<Segment> pieces, double gridMm)
{
    auto snap = [&](Point& p) {
        for (double* v : {&p.x, &p.y})
            *v = double(float(gridMm > 0 ? std::round(*v / gridMm) * gridMm : *v));
    };
    for (Segment& s : pieces)
        snap(s.c1), snap(s.c2), snap(s.to);
    return pieces;
}

TEST(CurveFit, CirclesAndArcsAreFoundAtEveryScale)
{
    // 1/256 pt, the grid of fixed-point PDF writers, in millimetres.
    const double fixedGrid = 25.4 / 72 / 256;
    struct Case {
        const char* name;
        double radius, centerX; // mm
        double spanDeg, pieceDeg; // pieces of at most pieceDeg
        double grid;
    };
    const Case cases[] = {
        {"tiny circle in quarters", 0.02, 3, 360, 90, fixedGrid},
        {"tiny circle in halves", 0.02, 3, 360, 180, fixedGrid},
        {"small circle in halves", 0.4, 150, 360, 180, fixedGrid},
        {"small arc of 30 degrees", 0.3, 150, 30, 90, fixedGrid},
        {"small three-quarter arc", 0.15, 800, 270, 90, fixedGrid},
        {"millimetre circle", 1, 400, 360, 90, fixedGrid},
        {"circle far from the origin", 2, 20000, 360, 90, fixedGrid},
        {"arc on a coarse grid", 5, 100, 200, 90, 0.01},
        {"drawing-size circle", 250, 300, 360, 90, 0},
        {"huge arc of 3 degrees", 1e5, 0, 3, 90, 0},
        {"huge half circle", 1e5, -2e5, 180, 90, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Point c{k.centerX, -0.5 * k.centerX + 7};
        const double a0 = 0.4, a1 = a0 + k.spanDeg * M_PI / 180;
        const int n = int(std::ceil(k.spanDeg / k.pieceDeg - 1e-9));
        const auto pieces = asRead(arcPieces(c, k.radius, a0, a1, n), k.grid);
        Point start{c.x + k.radius * std::cos(a0), c.y + k.radius * std::sin(a0)};
        start = asRead({{false, start, start, start}}, k.grid)[0].to;
        CircularRun arc;
        ASSERT_TRUE(FitCircle(start, pointers(pieces), arc));
        // The arc found runs where the pieces ran: from the start, through the middle, to
        // the end, within what the coordinates resolve.
        const double tolerance = 2 * CircleTolerance(k.radius, 2 * k.radius, std::fabs(c.x));
        for (double f : {0.0, 0.5, 1.0}) {
            const double found = (arc.startDeg + f * arc.sweepDeg) * M_PI / 180;
            const double drawn = a0 + f * (a1 - a0);
            EXPECT_NEAR(arc.center.x + arc.radius * std::cos(found),
                c.x + k.radius * std::cos(drawn), tolerance);
            EXPECT_NEAR(arc.center.y + arc.radius * std::sin(found),
                c.y + k.radius * std::sin(drawn), tolerance);
        }
        EXPECT_EQ(arc.sweepDeg > 0, true);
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
    // Nor a gentle bend whose curvature gathers at one end: its best circle is so large
    // that its deviation is small beside the radius, though not beside the bend's width.
    const Segment bend{true, {100, 0}, {200, 0}, {300, 40}};
    EXPECT_FALSE(FitCircle({0, 0}, {&bend}, arc));
    // A half circle in one piece from a large circle strays too far from it to be one.
    const auto coarse = arcPieces({0, 0}, 50, 0, M_PI, 1);
    EXPECT_FALSE(FitCircle({50, 0}, pointers(coarse), arc));
    // A run that turns back on itself is no arc, however small.
    const auto out = arcPieces({0, 0}, 1, 0, M_PI / 2, 1);
    const auto back = arcPieces({0, 2}, 1, -M_PI / 2, 0, 1);
    EXPECT_FALSE(FitCircle({1, 0}, {&out[0], &back[0]}, arc));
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
