// The recording between walk and back end: culling to a view.
#include "RenderFixture.h"
#include <cadrender/DisplayList.h>
#include <gtest/gtest.h>

using namespace rendertest;
using cadrender::Vec2;

namespace {

cadrender::Path Segment(Vec2 a, Vec2 b)
{
    cadrender::Path p;
    p.MoveTo(a);
    p.LineTo(b);
    return p;
}

TEST(DisplayList, ReplayInsideAViewSkipsWhatLiesOutside)
{
    cadrender::DisplayList list;
    cadrender::Stroke s;
    list.StrokePath(Segment({0, 0}, {1, 1}), s);
    list.FillPath(Segment({100, 100}, {101, 101}), {});
    cadrender::TextRun t;
    t.utf8 = "far";
    t.advance = 1.8;
    t.toDrawing = {1, 0, 0, 1, 500, 500};
    list.DrawText(t);
    cadrender::Box view;
    view.Add(Vec2{90, 90});
    view.Add(Vec2{120, 120});
    Recorded r;
    RecordingDevice dev(r);
    list.Replay(dev, view);
    EXPECT_EQ(r.strokes.size(), 0u);
    EXPECT_EQ(r.fills.size(), 1u);
    EXPECT_EQ(r.texts.size(), 0u);
}

} // namespace
