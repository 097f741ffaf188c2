// Layout, visibility, animation, text input and combos.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Edit.h"
#include "ui/Button.h"
#include "ui/GifAnim.h"
#include "ui/List.h"

using namespace ui;
using namespace uitest;

namespace {

const char* kMain = R"(<Window size="400,300"><VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
  <HorizontalLayout name="row" height="40" childpadding="4">
    <Label name="fixed" width="50"/><Label name="rest"/><Label name="fixed2" width="30" padding="2,0,0,0"/>
  </HorizontalLayout>
  <VerticalLayout name="middle" inset="0,60,0,0">
    <Control name="float" float="true" pos="385,25,395,35"/>
    <Control name="inner"/>
  </VerticalLayout>
  <HorizontalLayout height="30">
    <Edit name="edit" width="100" maxchar="5"/>
    <Combo name="combo" width="120">
      <ListLabelElement text="AutoCAD 2018"/><ListLabelElement text="AutoCAD 2013" selected="true"/>
      <ListLabelElement text="AutoCAD 12"/>
    </Combo>
    <GifAnim name="gif" bkimage="conver.gif" width="50" visible="false"/>
    <FadeButton name="fade" width="50" normalimage="n.png" hotimage="h.png"/>
  </HorizontalLayout>
</VerticalLayout></Window>)";

// A GIF with three frames of 50, 100 and 150 ms (headers only).
std::string ThreeFrameGif() {
    std::string g = "GIF89a";
    g += std::string("\x0A\x00\x0A\x00\x00\x00\x00", 7);
    for (int d : {5, 10, 15}) {
        g += std::string("\x21\xF9\x04\x00", 4) + char(d) + std::string("\x00\x00\x00", 3);
        g += std::string("\x2C\x00\x00\x00\x00\x0A\x00\x0A\x00\x00", 10);
        g += std::string("\x02\x02\x44\x01\x00", 5);
    }
    return g + "\x3B";
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InstallHost();
        std::string png = std::string(reinterpret_cast<const char*>(FakePng(10, 10).data()), 24);
        InstallSkin({{"main.xml", kMain}, {"conver.gif", ThreeFrameGif()}, {"n.png", png}, {"h.png", png}});
        ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 400, 300));
        host->RunPending();
        wnd.GetPaintManager().LayoutIfNeeded();
    }
    Rect Pos(const char* n) {
        wnd.GetPaintManager().LayoutIfNeeded();
        return wnd.FindControl(n)->GetPos();
    }
    HeadlessHost* host = nullptr;
    TestWindow wnd;
};

TEST_F(ControlTest, StackingWithInsetPaddingAndFixedSizes) {
    EXPECT_EQ(Pos("row"), (Rect{10, 10, 390, 50}));
    EXPECT_EQ(Pos("fixed"), (Rect{10, 10, 60, 50}));
    // 380 wide: 50 + 4 + rest + 4 + 2 + 30 -> rest = 290.
    EXPECT_EQ(Pos("rest"), (Rect{64, 10, 354, 50}));
    EXPECT_EQ(Pos("fixed2"), (Rect{360, 10, 390, 50}));
    // The middle takes what the fixed rows leave: 280 - 40 - 30 - 2 * 5.
    EXPECT_EQ(Pos("middle").Height(), 200);
    EXPECT_EQ(Pos("inner").top, Pos("middle").top + 60) << "inset of the middle container";
    EXPECT_EQ(Pos("float"), (Rect{395, Pos("middle").top + 25, 405, Pos("middle").top + 35}))
        << "float pos is relative to the parent";
}

TEST_F(ControlTest, SizeAttributesSetByCodeRelayout) {
    wnd.FindControl("row")->SetAttribute("height", "170");
    EXPECT_EQ(Pos("row").Height(), 170);
    EXPECT_EQ(Pos("middle").Height(), 70);
    wnd.FindControl("middle")->SetAttribute("inset", "0,25,0,0");
    EXPECT_EQ(Pos("inner").top, Pos("middle").top + 25);
    wnd.FindControl("fixed")->SetVisible(false);
    EXPECT_EQ(Pos("rest").left, 10) << "hidden items take no room";
}

TEST_F(ControlTest, VisibilityIncludesTheAncestors) {
    Control* row = wnd.FindControl("row");
    row->SetVisible(false);
    EXPECT_FALSE(wnd.FindControl("fixed")->IsVisible());
    EXPECT_TRUE(wnd.FindControl("fixed")->IsOwnVisible());
    row->SetEnabled(false);
    EXPECT_TRUE(wnd.FindControl("fixed")->IsEnabled());
    EXPECT_FALSE(wnd.FindControl("fixed")->IsEffectivelyEnabled());
}

TEST_F(ControlTest, GifAdvancesOnlyWhileShown) {
    auto* gif = static_cast<GifAnim*>(wnd.FindControl("gif")->GetInterface("GifAnim"));
    EXPECT_EQ(gif->GetFrameCount(), 3);
    host->AdvanceTime(500);
    EXPECT_EQ(gif->GetFrame(), 0) << "hidden: no timer";
    gif->SetVisible(true);
    host->AdvanceTime(50);
    EXPECT_EQ(gif->GetFrame(), 1);
    host->AdvanceTime(100);
    EXPECT_EQ(gif->GetFrame(), 2);
    host->AdvanceTime(150);
    EXPECT_EQ(gif->GetFrame(), 0) << "frames loop with their own delays";
    gif->SetVisible(false);
    EXPECT_EQ(host->ActiveTimers(), 0u);
}

TEST_F(ControlTest, FadeButtonFadesItsHotImageIn) {
    auto* fade = static_cast<FadeButton*>(wnd.FindControl("fade")->GetInterface("FadeButton"));
    MoveTo(wnd, fade);
    host->AdvanceTime(300);
    EXPECT_EQ(fade->GetFadeAlpha(), 255);
    wnd.OnNativeMouseLeave();
    host->AdvanceTime(300);
    EXPECT_EQ(fade->GetFadeAlpha(), 0);
    EXPECT_EQ(host->ActiveTimers(), 0u);
}

TEST_F(ControlTest, EditTakesTypedTextUpToItsLimit) {
    auto* edit = static_cast<Edit*>(wnd.FindControl("edit")->GetInterface("Edit"));
    Click(wnd, edit);
    EXPECT_TRUE(edit->IsFocused());
    wnd.OnNativeText("ab");
    wnd.OnNativeText("中文");
    wnd.OnNativeKey(Key::Backspace, true, 0);
    EXPECT_EQ(edit->GetText(), "ab中");
    edit->ReplaceText("abcdefgh");
    EXPECT_EQ(edit->GetText(), "abcde");
    EXPECT_EQ(std::count(wnd.log.begin(), wnd.log.end(), "textchanged:edit"), 4);
    wnd.OnNativeKey(Key::Tab, true, 0);
    EXPECT_FALSE(edit->IsFocused()) << "Tab moves the focus on";
}

// Return presses only a button that has the focus through the keyboard.
TEST_F(ControlTest, ReturnPressesOnlyAButtonFocusedByTheKeyboard) {
    auto* edit = static_cast<Edit*>(wnd.FindControl("edit")->GetInterface("Edit"));
    Control* button = wnd.FindControl("fade");
    Click(wnd, edit);
    Click(wnd, button);
    EXPECT_FALSE(button->IsFocused()) << "a click does not give a button the focus";
    EXPECT_TRUE(edit->IsFocused()) << "the edit keeps it";
    const auto clicks = [&] { return std::count(wnd.log.begin(), wnd.log.end(), "click:" + button->GetName()); };
    const auto before = clicks();
    edit->SetFocus();
    wnd.OnNativeKey(Key::Enter, true, 0);
    EXPECT_EQ(clicks(), before);
    for (int i = 0; i < 10 && !button->IsFocused(); ++i) wnd.OnNativeKey(Key::Tab, true, 0);
    ASSERT_TRUE(button->IsFocused()) << "Tab reaches the button";
    wnd.OnNativeKey(Key::Enter, true, 0);
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(ControlTest, ComboSelectsByKeysAndByItsDropDown) {
    auto* combo = static_cast<Combo*>(wnd.FindControl("combo")->GetInterface("Combo"));
    EXPECT_EQ(combo->GetCurSel(), 1) << "the item marked selected";
    EXPECT_EQ(combo->GetText(), "AutoCAD 2013");
    Click(wnd, combo);
    ASSERT_TRUE(combo->IsDroppedDown());
    Window* drop = Window::OpenWindows().front();
    ASSERT_NE(drop, &wnd);
    drop->GetPaintManager().LayoutIfNeeded();
    Control* third = drop->GetPaintManager().GetRoot()->GetItemAt(2);
    EXPECT_EQ(third->GetText(), "AutoCAD 12");
    Click(*drop, third);
    host->RunPending();
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_NE(std::find(wnd.log.begin(), wnd.log.end(), "itemselect:combo"), wnd.log.end());
    wnd.OnNativeKey(Key::Up, true, 0);
    EXPECT_EQ(combo->GetCurSel(), 1);
    wnd.OnNativeKey(Key::Home, true, 0);
    EXPECT_EQ(combo->GetCurSel(), 0);
    Click(wnd, combo);
    wnd.OnNativeKey(Key::Escape, true, 0);  // the drop-down has the keys only when focused
    Window* d2 = Window::OpenWindows().front();
    d2->OnNativeKey(Key::Escape, true, 0);
    host->RunPending();
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurSel(), 0);
}

}  // namespace

namespace {
TEST_F(ControlTest, TheDropDownTakesArrowsAndEnter) {
    auto* combo = static_cast<Combo*>(wnd.FindControl("combo")->GetInterface("Combo"));
    Click(wnd, combo);
    Window* drop = Window::OpenWindows().front();
    drop->OnNativeKey(Key::Down, true, 0);
    EXPECT_EQ(combo->GetCurSel(), 1) << "the highlight moves, the choice waits for Enter";
    drop->OnNativeKey(Key::Enter, true, 0);
    host->RunPending();
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_FALSE(combo->IsDroppedDown());
}
}  // namespace
