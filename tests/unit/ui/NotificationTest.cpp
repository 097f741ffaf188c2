// Notification order of options, groups, bound tab pages; mouse enter/leave.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Container.h"

using namespace ui;
using namespace uitest;

namespace {

const char* kSkin = R"(<Window size="400,300"><VerticalLayout>
  <HorizontalLayout height="30" name="bar">
    <Option name="o0" group="mode" selected="true" bindtabname="tab" bindtabindex="0" width="50"/>
    <Option name="o1" group="mode" bindtabname="tab" bindtabindex="1" width="50"/>
    <Option name="o2" group="mode" bindtabname="tab" bindtabindex="2" width="50"/>
    <Option name="chk" width="50"/>
    <Option name="g1" group="other" selected="true" width="50"/>
    <Option name="g2" group="other" width="50"/>
  </HorizontalLayout>
  <TabLayout name="tab"><Control name="p0"/><Control name="p1"/><Control name="p2"/></TabLayout>
  <Recorder name="head" height="60"><Button name="inner1" height="20"/><Label name="inner2" height="20"/></Recorder>
</VerticalLayout></Window>)";

// Records the events it receives itself (not those of its children).
class Recorder : public VerticalLayout {
public:
    void DoEvent(Event& e) override {
        if (e.type == EventType::MouseEnter) events.push_back("enter");
        if (e.type == EventType::MouseLeave) events.push_back("leave");
        VerticalLayout::DoEvent(e);
    }
    std::vector<std::string> events;
};

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InstallHost();
        InstallSkin({{"main.xml", kSkin}});
        wnd.factory = [](std::string_view cls) -> std::unique_ptr<Control> {
            if (cls == "Recorder") return std::make_unique<Recorder>();
            return nullptr;
        };
        ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 400, 300));
        host->RunPending();
    }
    Option* Opt(const char* n) { return static_cast<Option*>(wnd.FindControl(n)->GetInterface("Option")); }
    TabLayout* Tab() { return static_cast<TabLayout*>(wnd.FindControl("tab")->GetInterface("TabLayout")); }

    HeadlessHost* host = nullptr;
    TestWindow wnd;
};

TEST_F(NotificationTest, ClickOnOptionNotifiesClickFirstThenStateThenTab) {
    bool selectedDuringClick = true;
    wnd.onNotify = [&](Notification& n) {
        if (n.type == "click") selectedDuringClick = Opt("o1")->IsSelected();
    };
    Click(wnd, Opt("o1"));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"click:o1", "selectchanged:o1", "unselected:o0", "tabselect:tab"}));
    EXPECT_FALSE(selectedDuringClick) << "the click handler sees the state from before the click";
    EXPECT_TRUE(Opt("o1")->IsSelected());
    EXPECT_FALSE(Opt("o0")->IsSelected());
    EXPECT_EQ(Tab()->GetCurSel(), 1);
    EXPECT_TRUE(wnd.FindControl("p1")->IsVisible());
    EXPECT_FALSE(wnd.FindControl("p0")->IsVisible());
}

TEST_F(NotificationTest, ClickOnTheSelectedOptionOnlyClicks) {
    Click(wnd, Opt("o0"));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"click:o0"}));
    EXPECT_TRUE(Opt("o0")->IsSelected());
}

TEST_F(NotificationTest, ProgrammaticSelectionFollowsTheSameOrder) {
    Opt("o2")->Selected(true);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"selectchanged:o2", "unselected:o0", "tabselect:tab"}));
    wnd.log.clear();
    Opt("o2")->Selected(true);
    Opt("o1")->Selected(false);
    EXPECT_TRUE(wnd.log.empty()) << "no change, no notification";
    Opt("o2")->Selected(false, false);
    EXPECT_TRUE(wnd.log.empty()) << "silent change";
    EXPECT_FALSE(Opt("o2")->IsSelected());
}

TEST_F(NotificationTest, TabAlreadyOnThePageNotifiesNothing) {
    EXPECT_FALSE(Tab()->SelectItem(0));
    EXPECT_FALSE(Tab()->SelectItem(7));
    EXPECT_TRUE(wnd.log.empty());
    EXPECT_TRUE(Tab()->SelectItem(2));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"tabselect:tab"}));
}

TEST_F(NotificationTest, ReentrantSelectionFromAHandlerSettles) {
    // A handler that selects the mode again on every page change (as the
    // window's mode switch does) must not loop.
    int tabselects = 0;
    wnd.onNotify = [&](Notification& n) {
        if (n.type != "tabselect") return;
        ++tabselects;
        int page = Tab()->GetCurSel();
        for (int i = 0; i < 3; ++i) Opt(("o" + std::to_string(i)).c_str())->Selected(i == page);
        Tab()->SelectItem(page);
    };
    Click(wnd, Opt("o2"));
    EXPECT_EQ(tabselects, 1);
    EXPECT_TRUE(Opt("o2")->IsSelected());
}

TEST_F(NotificationTest, GroupsAreIndependentAndCheckBoxesToggle) {
    Click(wnd, Opt("g2"));
    EXPECT_TRUE(Opt("g2")->IsSelected());
    EXPECT_FALSE(Opt("g1")->IsSelected());
    EXPECT_TRUE(Opt("o0")->IsSelected()) << "another group is untouched";
    wnd.log.clear();
    Click(wnd, Opt("chk"));
    Click(wnd, Opt("chk"));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"click:chk", "selectchanged:chk", "click:chk", "unselected:chk"}));
}

TEST_F(NotificationTest, DisabledAndHiddenOptionsIgnoreClicks) {
    Opt("o1")->SetEnabled(false);
    Click(wnd, Opt("o1"));
    EXPECT_FALSE(Opt("o1")->IsSelected());
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(NotificationTest, EnterAndLeaveReachContainersOnceForTheirArea) {
    auto* head = dynamic_cast<Recorder*>(wnd.FindControl("head"));
    ASSERT_NE(head, nullptr);
    MoveTo(wnd, wnd.FindControl("inner1"));
    MoveTo(wnd, wnd.FindControl("inner2"));
    EXPECT_EQ(head->events, (std::vector<std::string>{"enter"})) << "moving between its children stays inside";
    MoveTo(wnd, Opt("o0"));
    EXPECT_EQ(head->events, (std::vector<std::string>{"enter", "leave"}));
    MoveTo(wnd, wnd.FindControl("inner1"));
    wnd.OnNativeMouseLeave();
    EXPECT_EQ(head->events, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

}  // namespace
