#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "dialogs/AboutDlg.h"

namespace dialogs_test {
namespace {

int g_alive = 0;
int g_made = 0;

class CountingAboutDlg : public CAboutDlg {
public:
    CountingAboutDlg() { ++g_alive, ++g_made; }
    ~CountingAboutDlg() override { --g_alive; }
};

class AboutDlgTest : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        g_alive = g_made = 0;
    }
};

TEST_F(AboutDlgTest, ModalOverItsOwnerAndClosedByTheCloseButtonWithResultOne) {
    bool sawIt = false;
    Later([&] {
        ui::Window* dlg = TopDialog();
        ASSERT_NE(dlg, nullptr);
        sawIt = true;
        EXPECT_EQ(dlg->GetWindowClassName(), "AboutUs");
        EXPECT_EQ(dlg->GetTitle(), "关于我们");
        EXPECT_TRUE(dlg->IsModal());
        EXPECT_FALSE(m_owner->IsWindowEnabled());
        // The skin's own size, centred over the owner.
        const ui::Rect r = dlg->GetWindowRect();
        EXPECT_EQ(r.Width(), 380);
        EXPECT_EQ(r.Height(), 260);
        const ui::Rect o = m_owner->GetWindowRect();
        EXPECT_EQ(r.left - o.left, (o.Width() - 380) / 2);
        EXPECT_EQ(r.top - o.top, (o.Height() - 260) / 2);
        ClickControl(dlg, "closebtn");
    });
    EXPECT_EQ(RunAboutDialog(new CountingAboutDlg(), m_owner), 1);
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(g_alive, 0);
    EXPECT_TRUE(m_owner->IsWindowEnabled());
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(AboutDlgTest, ClicksElsewhereLeaveItOpen) {
    int checks = 0;
    Later([&] {
        ui::Window* dlg = TopDialog();
        ASSERT_NE(dlg, nullptr);
        dlg->GetPaintManager().LayoutIfNeeded();
        // On the logo, on the title row, and a notification of another control.
        dlg->OnNativeMouseDown({190, 80}, ui::MouseButton::Left, 0, false);
        dlg->OnNativeMouseUp({190, 80}, ui::MouseButton::Left, 0);
        dlg->OnNativeMouseDown({20, 10}, ui::MouseButton::Left, 0, false);
        dlg->OnNativeMouseUp({20, 10}, ui::MouseButton::Left, 0);
        ui::Notification other{ui::notify::kClick, dlg->GetPaintManager().GetRoot()};
        dlg->Notify(other);
        Later([&, dlg] {
            EXPECT_EQ(TopDialog(), dlg);
            EXPECT_EQ(g_alive, 1);
            ++checks;
            ClickControl(dlg, "closebtn");
        });
    });
    EXPECT_EQ(RunAboutDialog(new CountingAboutDlg(), m_owner), 1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(AboutDlgTest, EscapeClosesItAsTheCloseButtonDoes) {
    Later([&] {
        ui::Window* dlg = TopDialog();
        ASSERT_NE(dlg, nullptr);
        dlg->OnNativeKey(ui::Key::Enter, true, 0);  // nothing to press
        Later([dlg] { dlg->OnNativeKey(ui::Key::Escape, true, 0); });
    });
    EXPECT_EQ(RunAboutDialog(new CountingAboutDlg(), m_owner), 1);
    EXPECT_EQ(g_alive, 0);
    EXPECT_TRUE(m_owner->IsWindowEnabled());
}

TEST_F(AboutDlgTest, TwoOpeningsMakeTwoObjectsEachFreed) {
    for (int i = 0; i < 2; ++i) {
        Later([&] {
            EXPECT_EQ(g_alive, 1);
            ClickControl(TopDialog(), "closebtn");
        });
        RunAboutDialog(new CountingAboutDlg(), m_owner);
        EXPECT_EQ(g_alive, 0);
    }
    EXPECT_EQ(g_made, 2);
}

TEST_F(AboutDlgTest, ClosedByTheWindowManagerItIsFreedToo) {
    Later([&] { TopDialog()->OnNativeCloseRequest(); });
    RunAboutDialog(new CountingAboutDlg(), m_owner);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(AboutDlgTest, ShowAboutDialogReturnsWhenClosed) {
    Later([&] { ClickControl(TopDialog(), "closebtn"); });
    ShowAboutDialog(m_owner);
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_TRUE(m_owner->IsWindowEnabled());
}

}  // namespace
}  // namespace dialogs_test
