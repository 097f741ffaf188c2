// List rows: building, numbering, selection, scrolling, painting only what is
// in view, and weak references to rows that go away.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "UiTestSupport.h"
#include "ui/Builder.h"
#include "ui/List.h"
#include "ui/Progress.h"

using namespace ui;
using namespace uitest;

namespace {

const char* kMain = R"(<Window size="600,300"><VerticalLayout>
  <List name="list" height="248" itemhotbkcolor="#FFCDE9FF" itemselectedbkcolor="#FFEEEEEE"
        itemlinecolor="#FFE8E8E8" itemshowrowline="true" vscrollbar="true" scrollstepsize="100">
    <ListHeader height="48"><ListHeaderItem text="编号" width="50"/><ListHeaderItem text="文件名称"/></ListHeader>
  </List>
  <Control/>
</VerticalLayout></Window>)";

const char* kRow = R"(<ListContainerElement height="48">
  <Label name="id" width="50"/><Label name="filename"/>
  <Progress name="progress" width="100" height="6"/><Button name="btn_Removefile" width="12" height="12"/>
</ListContainerElement>)";

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InstallHost();
        InstallSkin({{"main.xml", kMain}, {"listitem.xml", kRow}});
        ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 600, 300));
        list = static_cast<List*>(wnd.FindControl("list")->GetInterface("List"));
        host->RunPending();
    }
    Control* AddRow(const std::string& name) {
        DialogBuilder b;
        auto row = b.Create("listitem.xml", wnd.GetPaintManager());
        Control* r = list->Add(std::move(row));
        r->FindSubControl("filename")->SetText(name);
        r->FindSubControl("id")->SetText(std::to_string(list->GetCount()));
        return r;
    }
    HeadlessHost* host = nullptr;
    TestWindow wnd;
    List* list = nullptr;
};

TEST_F(ListTest, RowsAreCountedWithoutTheHeader) {
    EXPECT_EQ(list->GetCount(), 0);
    ASSERT_NE(list->GetHeader(), nullptr);
    AddRow("a.dwg");
    AddRow("b.dwg");
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItemAt(1)->FindSubControl("filename")->GetText(), "b.dwg");
    EXPECT_EQ(list->GetItemAt(2), nullptr);
    EXPECT_EQ(list->GetItemAt(0)->GetClass(), "ListContainerElementUI");
    EXPECT_EQ(list->GetItemAt(0)->GetParent()->GetParent(), list) << "rows sit in the list's body";
}

TEST_F(ListTest, ClickSelectsARowAndArrowsMoveTheSelection) {
    for (int i = 0; i < 5; ++i) AddRow("r" + std::to_string(i));
    Click(wnd, list->GetItemAt(1)->FindSubControl("filename"));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"itemselect:list", "itemclick:"}));
    wnd.OnNativeKey(Key::Down, true, 0);
    EXPECT_EQ(list->GetCurSel(), 2);
    wnd.OnNativeKey(Key::End, true, 0);
    EXPECT_EQ(list->GetCurSel(), 4);
    list->RemoveAt(4);
    EXPECT_EQ(list->GetCurSel(), -1) << "removing the selected row clears the selection";
}

TEST_F(ListTest, ButtonsInARowClickWithoutSelectingIt) {
    AddRow("a");
    Click(wnd, list->GetItemAt(0)->FindSubControl("btn_Removefile"));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"click:btn_Removefile"}));
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(ListTest, WheelScrollsByTheStepAndStopsAtTheEnds) {
    for (int i = 0; i < 20; ++i) AddRow("r");
    wnd.GetPaintManager().LayoutIfNeeded();
    // 20 rows of 48 in a body of 200: 760 pixels to scroll.
    EXPECT_EQ(list->GetScrollRange().cy, 20 * 48 - 200);
    Point inBody = {100, 48 + 100};
    wnd.OnNativeWheel(inBody, -120, 0);
    EXPECT_EQ(list->GetScrollPos().cy, 100);
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, 48 - 100) << "rows move with the scroll position";
    for (int i = 0; i < 20; ++i) wnd.OnNativeWheel(inBody, -120, 0);
    EXPECT_EQ(list->GetScrollPos().cy, 760);
    wnd.OnNativeWheel(inBody, 240, 0);
    EXPECT_EQ(list->GetScrollPos().cy, 560);
    list->SelectItem(0);
    EXPECT_EQ(list->GetScrollPos().cy, 0) << "the selected row is scrolled into view";
    list->RemoveAll();
    wnd.GetPaintManager().LayoutIfNeeded();
    EXPECT_EQ(list->GetScrollRange().cy, 0);
    EXPECT_EQ(list->GetScrollPos().cy, 0);
}

TEST_F(ListTest, PaintingCostsTheVisibleRowsOnly) {
    auto frame = [&] {
        CountingRenderer r;
        NativeOf(wnd)->Paint(r, true);
        return r.texts + r.fills;
    };
    for (int i = 0; i < 50; ++i) AddRow("row");
    int fifty = frame();
    for (int i = 0; i < 5000; ++i) AddRow("row");
    EXPECT_EQ(frame(), fifty) << "rows outside the view draw nothing";
    list->SetScrollPos({0, 48 * 3000});
    CountingRenderer r;
    NativeOf(wnd)->Paint(r, true);
    EXPECT_NE(std::find(r.drawnTexts.begin(), r.drawnTexts.end(), "3001"), r.drawnTexts.end());
}

TEST_F(ListTest, ReferencesToRemovedRowsExpire) {
    Control* row = AddRow("a");
    ControlRef progress = row->FindSubControl("progress")->GetRef();
    ControlRef kept = AddRow("b")->FindSubControl("progress")->GetRef();
    ASSERT_TRUE(progress.Get());
    list->Remove(row);
    EXPECT_EQ(progress.Get(), nullptr);
    EXPECT_NE(kept.Get(), nullptr);
    list->RemoveAll();
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST_F(ListTest, ARowRemovedByItsOwnButtonHandlerIsSafe) {
    AddRow("a");
    AddRow("b");
    ControlRef bar = list->GetItemAt(0)->FindSubControl("progress")->GetRef();
    wnd.onNotify = [&](Notification& n) {
        if (n.type == "click") list->Remove(n.sender->GetParent());
    };
    Click(wnd, list->GetItemAt(0)->FindSubControl("btn_Removefile"));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(bar.Get(), nullptr);
    EXPECT_EQ(list->GetItemAt(0)->FindSubControl("filename")->GetText(), "b");
    // The pointer is no longer over a removed control: moving on is fine.
    Click(wnd, list->GetItemAt(0)->FindSubControl("filename"));
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(ListTest, UpdatesPostedFromWorkersForGoneRowsAreDropped) {
    for (int i = 0; i < 3; ++i) AddRow("r");
    std::vector<ControlRef> bars;
    for (int i = 0; i < 3; ++i) bars.push_back(list->GetItemAt(i)->FindSubControl("progress")->GetRef());
    std::thread worker([&] {
        for (int v = 1; v <= 50; ++v)
            for (auto& ref : bars)
                Host::Current().Post([ref, v] {
                    if (auto* p = static_cast<Progress*>(ref.Get() ? ref.Get()->GetInterface("Progress") : nullptr))
                        p->SetValue(v);
                });
    });
    worker.join();
    list->RemoveAt(1);
    host->RunPending();
    EXPECT_EQ(static_cast<Progress*>(list->GetItemAt(0)->FindSubControl("progress"))->GetValue(), 50);
    EXPECT_EQ(static_cast<Progress*>(list->GetItemAt(1)->FindSubControl("progress"))->GetValue(), 50);
}

}  // namespace

namespace {
TEST_F(ListTest, RowsOutOfViewAreLaidOutWhenNeeded) {
    for (int i = 0; i < 100; ++i) AddRow("r" + std::to_string(i));
    PaintManager& pm = wnd.GetPaintManager();
    pm.LayoutIfNeeded();
    Control* row = list->GetItemAt(90);
    Control* bar = row->FindSubControl("progress");
    pm.EnsureLayoutOf(bar);
    EXPECT_EQ(row->GetPos().top, 48 + 90 * 48);
    EXPECT_GE(bar->GetPos().left, row->GetPos().left + 50) << "cells placed inside the row";
    EXPECT_EQ(bar->GetPos().top, row->GetPos().top) << "its own cell (the row is laid out)";
    // Scrolled in, its buttons take clicks where they are shown.
    list->EnsureVisible(95);
    Control* remove = list->GetItemAt(95)->FindSubControl("btn_Removefile");
    pm.EnsureLayoutOf(remove);
    Rect r = remove->GetPos();
    EXPECT_GT(r.top, 48);
    EXPECT_LT(r.bottom, 248);
    EXPECT_EQ(pm.FindControl(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), remove);
    Click(wnd, remove);
    EXPECT_EQ(wnd.log.back(), "click:btn_Removefile");
}
}  // namespace
