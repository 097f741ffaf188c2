// Where a combo's list opens: on the screen, whatever the window's place.
#include <gtest/gtest.h>

#include "DropDownPlacement.h"

namespace {

struct Case {
    const char* what;
    ui::Rect anchor;
    ui::Size want;
    ui::Rect expected;
};

TEST(DropDownPlacement, BelowAboveOrCutToTheLargerSideAndNeverOffTheScreen) {
    const ui::Rect work{0, 0, 1280, 800};
    const Case cases[] = {
        {"room below", {100, 100, 300, 130}, {200, 218}, {100, 130, 300, 348}},
        {"exactly fits below", {100, 582, 300, 600}, {200, 200}, {100, 600, 300, 800}},
        {"low on the screen: above", {100, 700, 300, 730}, {200, 218}, {100, 482, 300, 700}},
        {"neither side: the larger one, cut",
         {100, 300, 300, 330},
         {200, 600},
         {100, 330, 300, 800}},
        {"neither side, more above: from the top",
         {100, 500, 300, 530},
         {200, 600},
         {100, 0, 300, 500}},
        {"right edge: moved in", {1200, 100, 1280, 130}, {200, 100}, {1080, 130, 1280, 230}},
        {"left of the screen: moved in", {-50, 100, 150, 130}, {200, 100}, {0, 130, 200, 230}},
        {"wider than the screen", {0, 100, 100, 130}, {2000, 100}, {0, 130, 1280, 230}},
    };
    for (const Case& c : cases) {
        const ui::Rect r = ui::DropDownRect(c.anchor, c.want, work);
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_GE(r.top, work.top) << c.what;
        EXPECT_LE(r.bottom, work.bottom) << c.what;
    }
}

TEST(DropDownPlacement, AWorkAreaNotAtTheOriginIsRespected) {
    // A panel at the top of the screen: the work area starts below it.
    const ui::Rect work{0, 40, 1280, 800};
    EXPECT_EQ(ui::DropDownRect({10, 60, 110, 80}, {100, 300}, work), (ui::Rect{10, 80, 110, 380}));
    EXPECT_EQ(ui::DropDownRect({10, 600, 110, 620}, {100, 700}, work),
              (ui::Rect{10, 40, 110, 600}));
}

} // namespace
