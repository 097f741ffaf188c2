// The vertical scroll bar's look: the skin's VScrollBar pictures (the thumb's
// per state: normal, hot, pushed) or, without them, a rounded thumb in the
// container's thumb colour; its width from the skin unless the container sets one.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Container.h"

using namespace ui;
using namespace uitest;

namespace {

std::string Layout(const std::string& boxAttrs) {
    return R"(<Window size="300,200">
  <Default name="VScrollBar" value="width=&quot;10&quot; showbutton1=&quot;false&quot;)"
           R"( thumbnormalimage=&quot;file='bar.png' source='0,0,10,24' corner='0,5,0,5'&quot;)"
           R"( thumbhotimage=&quot;file='bar.png' source='0,24,10,48' corner='0,5,0,5'&quot;)"
           R"( thumbpushedimage=&quot;file='bar.png' source='0,48,10,72' corner='0,5,0,5'&quot;)"
           R"( bknormalimage=&quot;file='bar.png' source='0,72,10,96' corner='0,5,0,5'&quot;"/>
  <VerticalLayout name="box" vscrollbar="true" scrollthumbcolor="#FF112233" )" +
           boxAttrs + R"(><Button height="1000"/></VerticalLayout></Window>)";
}

// What a frame draws, with places.
struct Recorder : Renderer {
    struct Image {
        Rect src, dst;
    };
    std::vector<Image> images;
    std::vector<std::pair<Rect, Color>> roundFills;
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    void FillRect(const Rect&, Color) override {}
    void FillRoundRect(const Rect& r, int, int, Color c) override { roundFills.emplace_back(r, c); }
    void DrawRect(const Rect&, int, Color) override {}
    void DrawRoundRect(const Rect&, int, int, int, Color) override {}
    void DrawLine(Point, Point, int, Color) override {}
    void DrawText(const Rect&, std::string_view, const FontSpec&, Color, unsigned) override {}
    void DrawImage(const ui::Image&, int, const Rect& src, const Rect& dst, int) override { images.push_back({src, dst}); }
    // The 24-pixel parts of the picture (by their top) whose stretched middle
    // lies inside `area`, in drawing order.
    std::vector<int> PartsDrawnIn(const Rect& area) const {
        std::vector<int> parts;
        for (const Image& i : images)
            if (i.dst.left >= area.left && i.dst.right <= area.right && i.dst.top >= area.top &&
                i.dst.bottom <= area.bottom && i.dst.Height() > 10)
                parts.push_back(i.src.top / 24 * 24);
        return parts;
    }
    // The part drawn last inside `area` (what shows); -1 when none.
    int PartDrawnIn(const Rect& area) const {
        auto parts = PartsDrawnIn(area);
        return parts.empty() ? -1 : parts.back();
    }
};

class ScrollBarTest : public ::testing::Test {
protected:
    void Open(const std::string& boxAttrs, bool withPicture = true) {
        InstallHost();
        std::map<std::string, std::string> files{{"main.xml", Layout(boxAttrs)}};
        if (withPicture) {
            auto png = FakePng(10, 96);
            files["bar.png"] = std::string(png.begin(), png.end());
        }
        InstallSkin(files);
        ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 300, 200));
        box = static_cast<Container*>(wnd.FindControl("box")->GetInterface("Container"));
        wnd.GetPaintManager().LayoutIfNeeded();
    }
    Recorder Frame() {
        Recorder r;
        NativeOf(wnd)->Paint(r, true);
        return r;
    }
    TestWindow wnd;
    Container* box = nullptr;
};

TEST_F(ScrollBarTest, TheThumbShowsThePictureOfItsState) {
    Open("");
    const Rect bar = box->GetVScrollBarRect();
    EXPECT_EQ(bar.left, 290) << "the skin's width";
    EXPECT_EQ(box->GetClientRect().right, 290);
    Rect thumb = box->GetVScrollThumbRect();
    ASSERT_FALSE(thumb.IsEmpty());
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 0) << "normal";
    EXPECT_EQ(Frame().PartsDrawnIn(bar), (std::vector<int>{72, 0})) << "the track, then the thumb over it";

    Point onThumb{295, (thumb.top + thumb.bottom) / 2};
    wnd.OnNativeMouseMove(onThumb, 0);
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 24) << "hot";
    wnd.OnNativeMouseMove({100, onThumb.y}, 0);
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 0) << "the pointer moved on to the content";
    wnd.OnNativeMouseMove(onThumb, 0);
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 24) << "hot again";
    wnd.OnNativeMouseDown(onThumb, MouseButton::Left, 0, false);
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 48) << "pushed";
    wnd.OnNativeMouseMove({295, onThumb.y + 50}, 0);
    EXPECT_GT(box->GetScrollPos().cy, 0) << "dragging scrolls";
    thumb = box->GetVScrollThumbRect();
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 48) << "still pushed while dragging";
    wnd.OnNativeMouseUp({100, 100}, MouseButton::Left, 0);
    wnd.OnNativeMouseMove({100, 100}, 0);
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 0) << "released away from it: normal again";
    wnd.OnNativeMouseMove({295, (thumb.top + thumb.bottom) / 2}, 0);
    wnd.OnNativeMouseLeave();
    EXPECT_EQ(Frame().PartDrawnIn(thumb), 0) << "the pointer left the window";
}

TEST_F(ScrollBarTest, TheContainersOwnWidthWins) {
    Open(R"(scrollbarwidth="6")");
    EXPECT_EQ(box->GetVScrollBarRect().left, 294);
    EXPECT_EQ(box->GetClientRect().right, 294);
    EXPECT_EQ(box->GetAttribute("scrollbarwidth"), "6");
}

TEST_F(ScrollBarTest, WithoutThePictureTheThumbIsARoundedBarInTheThumbColour) {
    Open("", false);
    const Rect thumb = box->GetVScrollThumbRect();
    Recorder r = Frame();
    EXPECT_EQ(r.PartDrawnIn(box->GetVScrollBarRect()), -1);
    ASSERT_EQ(r.roundFills.size(), 1u);
    EXPECT_EQ(r.roundFills[0].second, 0xFF112233u);
    EXPECT_GE(r.roundFills[0].first.left, thumb.left);
    EXPECT_LE(r.roundFills[0].first.right, thumb.right);
    EXPECT_EQ(r.roundFills[0].first.top, thumb.top);
}

}  // namespace
