// HELIX from its DXF groups: its spline where the groups carry one, else the helix
// of its axis, start point, radius, turns and handedness.
#include "RenderFixture.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

cad::Tags HelixGroups(bool withSpline, bool right) {
    cad::Tags t;
    if (withSpline) {
        t = {{100, "AcDbSpline"}, {70, 0},   {71, 1},    {72, 4},   {73, 2},
             {40, 0.0},           {40, 0.0}, {40, 1.0},  {40, 1.0}, {10, 0.0},
             {20, 0.0},           {30, 0.0}, {10, 10.0}, {20, 0.0}, {30, 6.0}};
    }
    const cad::Tags helix = {{100, "AcDbHelix"},
                             {90, 29},
                             {91, 63},
                             {10, 0.0},
                             {20, 0.0},
                             {30, 0.0},
                             {11, 5.0},
                             {21, 0.0},
                             {31, 0.0},
                             {12, 0.0},
                             {22, 0.0},
                             {32, 1.0},
                             {40, 5.0},
                             {41, 3.0},
                             {42, 2.0},
                             {290, right ? 1 : 0},
                             {280, 1}};
    t.insert(t.end(), helix.begin(), helix.end());
    return t;
}

std::vector<cadrender::Vec2> Drawn(const cad::Tags& groups) {
    cad::Drawing d = NewDrawing();
    d.ModelSpace().entities.push_back(MakeEntity(cad::UnknownEntity{"HELIX", groups}));
    const Recorded r = Render(d);
    std::vector<cadrender::Vec2> pts;
    for (const auto& s : r.strokes)
        for (auto p : Points(s.path))
            pts.push_back(p);
    return pts;
}

TEST(Helix, DrawnByItsSplineWhenTheGroupsCarryOne) {
    const auto pts = Drawn(HelixGroups(true, true));
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts.front().x, 0, 1e-9);
    EXPECT_NEAR(pts.back().x, 10, 1e-9);
}

TEST(Helix, DrawnFromItsParametersAsACircleInPlanTurningItsWay) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right-handed" : "left-handed");
        const auto pts = Drawn(HelixGroups(false, right));
        ASSERT_GT(pts.size(), 100u);
        double minX = 1e9, maxX = -1e9;
        for (auto p : pts) {
            EXPECT_NEAR(std::hypot(p.x, p.y), 5, 1e-9);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_NEAR(minX, -5, 0.05);
        EXPECT_NEAR(maxX, 5, 1e-9);
        // Right-handed turns counter-clockwise seen from above the axis.
        EXPECT_EQ(pts[1].y > 0, right);
    }
}

} // namespace
