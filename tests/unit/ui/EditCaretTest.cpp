// The edit's caret and selection: keys, Shift-selection, the mouse, limits,
// and the text scrolled so that the caret stays in view.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "ui/Edit.h"

using namespace ui;
using namespace uitest;

namespace {

const char* kMain = R"(<Window size="300,100"><VerticalLayout>
  <Edit name="edit" height="30"/><Edit name="narrow" width="40" height="30"/><Control/>
</VerticalLayout></Window>)";

// A key (with modifiers) or, with text, typing.
struct Step {
    Key key = Key::Other;
    unsigned mods = 0;
    std::string text;
};
Step K(Key k, unsigned mods = 0) { return {k, mods, {}}; }
Step T(std::string text) { return {Key::Other, 0, std::move(text)}; }

struct CaretRecorder : Renderer {
    std::vector<int> caretX;
    std::vector<Rect> fills;
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    void FillRect(const Rect& r, Color) override { fills.push_back(r); }
    void FillRoundRect(const Rect&, int, int, Color) override {}
    void DrawRect(const Rect&, int, Color) override {}
    void DrawRoundRect(const Rect&, int, int, int, Color) override {}
    void DrawLine(Point a, Point, int, Color) override { caretX.push_back(a.x); }
    void DrawText(const Rect&, std::string_view, const FontSpec&, Color, unsigned) override {}
    void DrawImage(const ui::Image&, int, const Rect&, const Rect&, int) override {}
};

class EditCaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHost();
        InstallSkin({{"main.xml", kMain}});
        ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 300, 100));
        edit = static_cast<Edit*>(wnd.FindControl("edit")->GetInterface("Edit"));
        edit->SetFocus();
        wnd.GetPaintManager().LayoutIfNeeded();
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (s.text.empty()) wnd.OnNativeKey(s.key, true, s.mods);
            else wnd.OnNativeText(s.text);
        }
    }
    // Window x of the boundary before character `i` (ASCII: half the font size each).
    int XOf(Edit* e, int i) { return e->GetPos().left + 4 + i * wnd.GetPaintManager().GetDefaultFont().size / 2; }
    int Changes() { return static_cast<int>(std::count(wnd.log.begin(), wnd.log.end(), "textchanged:edit")); }
    CaretRecorder Frame() {
        CaretRecorder r;
        NativeOf(wnd)->Paint(r, true);
        return r;
    }
    TestWindow wnd;
    Edit* edit = nullptr;
};

TEST_F(EditCaretTest, KeysMoveTheCaretSelectAndErase) {
    struct Case {
        const char* what;
        std::string start;
        std::vector<Step> steps;
        std::string text;
        std::pair<int, int> sel;
    };
    const Case cases[] = {
        {"backspace before the caret", "abcdef", {K(Key::Left), K(Key::Left), K(Key::Backspace)}, "abcef", {3, 3}},
        {"delete after it", "abcdef", {K(Key::Home), K(Key::Delete)}, "bcdef", {0, 0}},
        {"typing replaces the selection", "abcdef", {K(Key::Home), K(Key::Right, kModShift), K(Key::Right, kModShift), T("X")}, "Xcdef", {1, 1}},
        {"shift-home selects to the start", "abcdef", {K(Key::Left), K(Key::Home, kModShift), K(Key::Backspace)}, "f", {0, 0}},
        {"left collapses to the selection's start", "abcdef", {K(Key::Left, kModShift), K(Key::Left, kModShift), K(Key::Left)}, "abcdef", {4, 4}},
        {"right collapses to its end", "abcdef", {K(Key::Left, kModShift), K(Key::Left, kModShift), K(Key::Right)}, "abcdef", {6, 6}},
        {"shift-end from the middle", "abcdef", {K(Key::Home), K(Key::Right), K(Key::End, kModShift)}, "abcdef", {1, 6}},
        {"no moving past the ends", "ab", {K(Key::Right), K(Key::Delete), K(Key::Home), K(Key::Left), K(Key::Backspace)}, "ab", {0, 0}},
        {"characters, not bytes", "中文ab", {K(Key::Home), K(Key::Right), K(Key::Delete), T("字")}, "中字ab", {2, 2}},
        {"typing in the middle", "ad", {K(Key::Left), T("bc")}, "abcd", {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetText(c.start);
        wnd.log.clear();
        Run(c.steps);
        EXPECT_EQ(edit->GetText(), c.text);
        EXPECT_EQ(edit->GetSel(), c.sel);
        EXPECT_EQ(Changes() > 0, c.text != c.start) << "textchanged only for a change";
    }
}

TEST_F(EditCaretTest, ClickPlacesTheCaretShiftClickAndDragSelect) {
    edit->SetText("abcdefgh");
    Frame();
    const int y = (edit->GetPos().top + edit->GetPos().bottom) / 2;
    wnd.OnNativeMouseDown({XOf(edit, 2) + 2, y}, MouseButton::Left, 0, false);
    wnd.OnNativeMouseUp({XOf(edit, 2) + 2, y}, MouseButton::Left, 0);
    EXPECT_EQ(edit->GetSel(), std::make_pair(2, 2)) << "the nearest boundary";
    wnd.OnNativeMouseDown({XOf(edit, 5) - 2, y}, MouseButton::Left, kModShift, false);
    wnd.OnNativeMouseUp({XOf(edit, 5) - 2, y}, MouseButton::Left, kModShift);
    EXPECT_EQ(edit->GetSel(), std::make_pair(2, 5));
    EXPECT_EQ(edit->GetCaret(), 5);
    // Dragging backwards from 6 to 1.
    wnd.OnNativeMouseDown({XOf(edit, 6), y}, MouseButton::Left, 0, false);
    wnd.OnNativeMouseMove({XOf(edit, 1), y}, 0);
    wnd.OnNativeMouseUp({XOf(edit, 1), y}, MouseButton::Left, 0);
    EXPECT_EQ(edit->GetSel(), std::make_pair(1, 6));
    EXPECT_EQ(edit->GetCaret(), 1);
    // The selection shows where it is.
    CaretRecorder r = Frame();
    ASSERT_FALSE(r.fills.empty());
    EXPECT_EQ(r.fills.back().left, XOf(edit, 1));
    EXPECT_EQ(r.fills.back().right, XOf(edit, 6));
    // Past the end: the end; a double click selects everything.
    wnd.OnNativeMouseDown({edit->GetPos().right - 2, y}, MouseButton::Left, 0, false);
    EXPECT_EQ(edit->GetSel(), std::make_pair(8, 8));
    wnd.OnNativeMouseDown({XOf(edit, 3), y}, MouseButton::Left, 0, true);
    wnd.OnNativeMouseUp({XOf(edit, 3), y}, MouseButton::Left, 0);
    EXPECT_EQ(edit->GetSel(), std::make_pair(0, 8));
}

TEST_F(EditCaretTest, ReadOnlyMovesAndSelectsButKeepsItsText) {
    edit->SetText("abc");
    edit->SetReadOnly(true);
    Run({K(Key::Home), K(Key::Delete), K(Key::End, kModShift), T("x"), K(Key::Backspace)});
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_EQ(edit->GetSel(), std::make_pair(0, 3));
    EXPECT_EQ(Changes(), 0);
}

TEST_F(EditCaretTest, AFullEditStillTakesWhatReplacesItsSelection) {
    edit->SetAttribute("maxchar", "5");
    edit->SetText("abcde");
    Run({T("x")});
    EXPECT_EQ(edit->GetText(), "abcde") << "no room";
    Run({K(Key::Home), K(Key::Right, kModShift), T("XYZ")});
    EXPECT_EQ(edit->GetText(), "Xbcde") << "one character replaced, the rest dropped";
    EXPECT_EQ(edit->GetSel(), std::make_pair(1, 1));
}

TEST_F(EditCaretTest, LongTextScrollsToKeepTheCaretInView) {
    auto* narrow = static_cast<Edit*>(wnd.FindControl("narrow")->GetInterface("Edit"));
    narrow->SetFocus();
    narrow->SetText("abcdefghijklmnop");  // 16 characters in 32 pixels of room
    const Rect& pos = narrow->GetPos();
    auto caret = [&] {
        CaretRecorder r = Frame();
        EXPECT_EQ(r.caretX.size(), 1u);
        return r.caretX.empty() ? -1 : r.caretX.back();
    };
    int x = caret();
    EXPECT_GT(x, pos.left + 4);
    EXPECT_LE(x, pos.right - 4) << "at the end, in view";
    Run({K(Key::Home)});
    EXPECT_EQ(caret(), pos.left + 4) << "at the start, the text scrolled back";
    // A click hits the characters where they are shown.
    Run({K(Key::End)});
    caret();
    const int y = (pos.top + pos.bottom) / 2;
    wnd.OnNativeMouseDown({pos.right - 4, y}, MouseButton::Left, 0, false);
    wnd.OnNativeMouseUp({pos.right - 4, y}, MouseButton::Left, 0);
    EXPECT_EQ(narrow->GetCaret(), 16);
}

}  // namespace
