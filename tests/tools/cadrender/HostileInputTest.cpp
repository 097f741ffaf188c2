// Values from damaged or hostile files: huge and non-finite angles, fan-out of block
// references, dense patterns, long splines. Each must end, and what is left out is said.
#include "RenderFixture.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace rendertest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

cad::Entity ArcEntity(double start, double end) {
    cad::Arc a;
    a.radius = 1;
    a.startAngle = start;
    a.endAngle = end;
    return MakeEntity(a);
}

cad::Entity EllipseEntity(double start, double end) {
    cad::Ellipse e;
    e.ratio = 0.5;
    e.startParam = start;
    e.endParam = end;
    return MakeEntity(e);
}

// A hatch of one boundary: a line and an arc edge, filled with pattern lines.
cad::Entity HatchEntity(double start, double end, bool ccw, std::vector<double> dashes = {}) {
    cad::Hatch h;
    h.solid = false;
    h.pattern = "ANSI31";
    cad::HatchPath path;
    cad::HatchEdge line;
    line.p1 = {-1, 0, 0};
    line.p2 = {1, 0, 0};
    cad::HatchEdge arc;
    arc.kind = cad::HatchEdge::ArcEdge;
    arc.radius = 1;
    arc.startAngle = start;
    arc.endAngle = end;
    arc.ccw = ccw;
    path.edges = {line, arc};
    h.paths.push_back(path);
    h.patternLines.push_back({45, {}, {0, 0.1, 0}, std::move(dashes)});
    return MakeEntity(h);
}

struct AngleCase {
    const char* what;
    cad::Entity entity;
};

} // namespace

TEST(HostileAngles, HugeAndNonFiniteAnglesEndAndDrawNothingWrong) {
    const AngleCase cases[] = {
        {"arc starting at 1.5e156 degrees", ArcEntity(1.5e156, 10)},
        {"arc ending at -1e300 degrees", ArcEntity(0, -1e300)},
        {"arc with an infinite angle", ArcEntity(kInf, 90)},
        {"arc with a NaN angle", ArcEntity(0, kNan)},
        {"ellipse starting at 1e200", EllipseEntity(1e200, 1)},
        {"ellipse ending at -inf", EllipseEntity(0, -kInf)},
        {"hatch arc edge at 1.5e156", HatchEntity(1.5e156, 180, true)},
        {"clockwise hatch arc edge at -1e250", HatchEntity(0, -1e250, false)},
        {"hatch arc edge with NaN", HatchEntity(kNan, 180, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cad::Drawing d = NewDrawing();
        d.ModelSpace().entities.push_back(c.entity);
        Recorded r = Render(d);
        for (const auto& s : r.strokes)
            for (cadrender::Vec2 p : s.path.Points()) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                EXPECT_LE(std::hypot(p.x, p.y), 2.0); // on or near the unit curve
            }
    }
}

// Reduced angles keep the sweep that repeated turns gave.
TEST(HostileAngles, LargeAnglesSweepAsTheirRemainders) {
    struct Case {
        double start, end, sweepDegrees;
    } cases[] = {
        {370, 10, 360}, {10, 370, 360},           {0, 90, 90}, {90, 0, 270}, {720 + 45, 90, 45},
        {-90, 90, 180}, {1e6 * 360 + 30, 60, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " .. " + std::to_string(c.end));
        double a0 = cadrender::Radians(c.start), a1 = cadrender::Radians(c.end);
        ASSERT_TRUE(cadrender::CcwSweep(a0, a1));
        EXPECT_NEAR((a1 - a0) * 180 / cadrender::kPi, c.sweepDegrees, 1e-6);
        EXPECT_LE(std::abs(a0), 2 * cadrender::kPi);
    }
}

namespace {
// `levels` nested blocks of `fan` references each, the last holding one line.
cad::Drawing FanOut(int levels, int fan) {
    cad::Drawing d = NewDrawing();
    AddBlock(d, "L0", {LineEntity({0, 0}, {1, 0})});
    for (int i = 1; i <= levels; ++i) {
        std::vector<cad::Entity> refs;
        for (int k = 0; k < fan; ++k)
            refs.push_back(InsertEntity("L" + std::to_string(i - 1), {double(k), 0, 0}));
        AddBlock(d, "L" + std::to_string(i), refs);
    }
    d.ModelSpace().entities.push_back(InsertEntity("L" + std::to_string(levels), {0, 0, 0}));
    return d;
}
} // namespace

TEST(HostileFanOut, BlockFanOutStopsAtTheBudgetAndSaysSo) {
    struct Case {
        int levels, fan;
        std::size_t budget;
        bool over;
    } cases[] = {
        {3, 10, std::size_t(2) << 20, false}, // 1000 lines fit in two megabytes
        {3, 10, 200000, true},                // ... not in 200 kB
        {10, 10, std::size_t(4) << 20, true}, // 10^10 lines: ends at the budget
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels of " + std::to_string(c.fan));
        cad::Drawing d = FanOut(c.levels, c.fan);
        cadrender::RenderOptions opt;
        opt.budgetBytes = c.budget;
        FixedMeasurer m;
        cadrender::Scene s = cadrender::RenderModelSpace(d, m, opt);
        EXPECT_EQ(s.overBudget, c.over);
        if (!c.over)
            EXPECT_EQ(s.items.Size(), 1000u);
        else
            EXPECT_GT(s.items.Size(), 0u); // what fits is drawn
    }
}

TEST(HostileFanOut, TheNoteSaysWhereThePageWasCutAndWhy) {
    // A drawing big in itself, one whose block references fan out, and the two together
    // with the references after the plain lines.
    cad::Drawing flat = NewDrawing();
    for (int i = 0; i < 5000; ++i)
        flat.ModelSpace().entities.push_back(LineEntity({double(i), 0}, {double(i), 1}));
    cad::Drawing mixed = FanOut(10, 10);
    auto& ms = mixed.ModelSpace().entities;
    ms.insert(ms.begin(), 10, LineEntity({0, 0}, {1, 1}));
    struct Case {
        const char* name;
        const cad::Drawing& drawing;
        std::size_t at, of; // 0: somewhere short of `of`
        bool fanOut;
    } cases[] = {
        {"many lines", flat, 0, 5000, false},
        {"fan-out", FanOut(10, 10), 1, 1, true},
        {"lines, then fan-out", mixed, 11, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cadrender::RenderOptions opt;
        opt.budgetBytes = 50000;
        FixedMeasurer m;
        const cadrender::Scene s = cadrender::RenderModelSpace(c.drawing, m, opt);
        ASSERT_TRUE(s.overBudget);
        EXPECT_EQ(s.cut.of, c.of);
        if (c.at)
            EXPECT_EQ(s.cut.at, c.at);
        else
            EXPECT_TRUE(s.cut.at > 0 && s.cut.at < c.of) << s.cut.at;
        EXPECT_EQ(s.cut.inBlockReference, c.fanOut);
        const std::string note = cadrender::OverBudgetNote(s.cut);
        const std::string where =
            "cut at " + std::to_string(s.cut.at) + " of " + std::to_string(c.of) + " entities";
        EXPECT_NE(note.find(where), std::string::npos) << note;
        EXPECT_EQ(note.find("block references") != std::string::npos, c.fanOut) << note;
        // The walk that draws without recording finds the same cut.
        cadrender::DisplayList sink;
        const cadrender::WalkResult walked = cadrender::WalkModelSpace(c.drawing, m, opt, sink);
        EXPECT_EQ(walked.cut.at, s.cut.at);
        EXPECT_EQ(walked.cut.inBlockReference, s.cut.inBlockReference);
    }
}

TEST(HostileDensity, DegeneratePatternsAndLongSplinesEnd) {
    // A pattern of gaps only, with a period far below the span: nothing to draw, and no
    // stepping through 10^300 periods.
    cad::Drawing d = NewDrawing();
    d.ModelSpace().entities.push_back(HatchEntity(0, 180, true, {-1e-300}));
    d.ModelSpace().entities.push_back(HatchEntity(0, 180, true, {1e-300, -1e-300}));
    Render(d);

    // 100,000 control points: sampling must stay near-linear.
    cad::Spline sp;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        sp.controlPoints.push_back({double(i), double(i % 7), 0});
    for (int i = 0; i < n + sp.degree + 1; ++i)
        sp.knots.push_back(std::clamp(double(i - sp.degree), 0.0, double(n - sp.degree)));
    // A degree beyond any real curve falls back to the control polygon.
    cad::Spline steep = sp;
    steep.degree = 5000;
    steep.knots.resize(steep.controlPoints.size() + steep.degree + 1, double(n));
    cad::Drawing s = NewDrawing();
    s.ModelSpace().entities.push_back(MakeEntity(sp));
    s.ModelSpace().entities.push_back(MakeEntity(steep));
    Recorded r = Render(s);
    ASSERT_EQ(r.strokes.size(), 2u);
    EXPECT_NEAR(r.extents.maxX, n - 1, 1);
}
