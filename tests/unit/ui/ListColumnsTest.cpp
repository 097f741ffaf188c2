// Row cells under a list header: cell i takes the x-range of header item i,
// whatever widths the row template gives its cells.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "ui/Builder.h"
#include "ui/List.h"

using namespace ui;
using namespace uitest;

namespace {

// Three columns, the middle one taking the rest; the list 600 wide, its body
// 200 high (four rows of 48 fit).
const char* kMain = R"(<Window size="600,300"><VerticalLayout>
  <List name="list" height="248" vscrollbar="true" scrollbarwidth="10">
    <ListHeader height="48">
      <ListHeaderItem name="c0" width="80"/><ListHeaderItem name="c1"/><ListHeaderItem name="c2" width="120"/>
    </ListHeader>
  </List>
  <Control/>
</VerticalLayout></Window>)";

// Cells with other fixed widths than the columns; `extra` beyond the columns.
const char* kRow = R"(<ListContainerElement height="48">
  <Label name="a" width="50"/><HorizontalLayout name="b" width="100"><Label name="inner"/></HorizontalLayout>
  <Label name="c" width="60"/><Label name="extra" width="30"/>
</ListContainerElement>)";

class ListColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InstallHost();
        InstallSkin({{"main.xml", kMain}, {"listitem.xml", kRow}});
        ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 600, 300));
        list = static_cast<List*>(wnd.FindControl("list")->GetInterface("List"));
        host->RunPending();
    }
    void AddRows(int n) {
        DialogBuilder b;
        for (int i = 0; i < n; ++i) list->Add(b.Create("listitem.xml", wnd.GetPaintManager()));
        wnd.GetPaintManager().LayoutIfNeeded();
    }
    // Every cell of row `index` spans its column exactly.
    void ExpectRowInColumns(int index) {
        Control* row = list->GetItemAt(index);
        wnd.GetPaintManager().EnsureLayoutOf(row->FindSubControl("inner"));
        ListHeader* header = list->GetHeader();
        for (int i = 0; i < header->GetCount(); ++i) {
            const Rect& col = header->GetItemAt(i)->GetPos();
            const Rect& cell = row->GetItemAt(i)->GetPos();
            EXPECT_EQ(cell.left, col.left) << "row " << index << " cell " << i;
            EXPECT_EQ(cell.right, col.right) << "row " << index << " cell " << i;
            EXPECT_EQ(cell.top, row->GetPos().top) << "row " << index << " cell " << i;
        }
        // The cells' insides follow their cell.
        EXPECT_EQ(row->FindSubControl("inner")->GetPos().left, row->GetItemAt(1)->GetPos().left);
        EXPECT_EQ(row->FindSubControl("inner")->GetPos().right, row->GetItemAt(1)->GetPos().right);
    }
    HeadlessHost* host = nullptr;
    TestWindow wnd;
    List* list = nullptr;
};

TEST_F(ListColumnsTest, CellsTakeTheHeaderColumns) {
    AddRows(3);
    ListHeader* header = list->GetHeader();
    EXPECT_EQ(header->GetItemAt(1)->GetPos().left, 80);
    EXPECT_EQ(header->GetItemAt(1)->GetPos().right, 480) << "the middle column takes the rest";
    for (int r = 0; r < 3; ++r) ExpectRowInColumns(r);
    // A column that changes width moves the cells at the next layout.
    header->GetItemAt(0)->SetAttribute("width", "150");
    wnd.GetPaintManager().LayoutIfNeeded();
    EXPECT_EQ(list->GetItemAt(2)->GetItemAt(1)->GetPos().left, 150);
    for (int r = 0; r < 3; ++r) ExpectRowInColumns(r);
}

TEST_F(ListColumnsTest, CellsBeyondTheColumnsKeepTheRowsOwnLayout) {
    AddRows(1);
    // Own layout: 50 + 100 + 60 stacked before it.
    const Rect& extra = list->GetItemAt(0)->FindSubControl("extra")->GetPos();
    EXPECT_EQ(extra.left, 210);
    EXPECT_EQ(extra.Width(), 30);
}

TEST_F(ListColumnsTest, WithTheScrollBarShownColumnsAndCellsEndBesideIt) {
    AddRows(20);
    ASSERT_GT(list->GetScrollRange().cy, 0);
    ListHeader* header = list->GetHeader();
    EXPECT_EQ(header->GetItemAt(2)->GetPos().right, 590) << "the last column gives way to the bar";
    EXPECT_EQ(header->GetPos().right, 600) << "the header itself still spans the list";
    ExpectRowInColumns(0);
    // Rows laid out only when they scroll in line up as well.
    list->EnsureVisible(19);
    ExpectRowInColumns(19);
    // The bar goes: the columns take the full width again.
    list->RemoveAll();
    AddRows(2);
    EXPECT_EQ(header->GetItemAt(2)->GetPos().right, 600);
    ExpectRowInColumns(1);
}

TEST_F(ListColumnsTest, WithoutAShownHeaderRowsKeepTheirOwnWidths) {
    struct Case {
        const char* what;
        std::function<void(List*)> hide;
    };
    const Case cases[] = {
        {"header=hidden", [](List* l) { l->SetAttribute("header", "hidden"); }},
        {"header without columns", [](List* l) { l->GetHeader()->RemoveAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->SetAttribute("header", "");
        list->RemoveAll();
        AddRows(1);
        c.hide(list);
        wnd.GetPaintManager().LayoutIfNeeded();
        Control* row = list->GetItemAt(0);
        EXPECT_EQ(row->GetItemAt(0)->GetPos().Width(), 50);
        EXPECT_EQ(row->GetItemAt(1)->GetPos().left, 50);
        EXPECT_EQ(row->GetItemAt(1)->GetPos().Width(), 100);
    }
}

TEST(ListColumnsBuilt, HeaderHiddenInTheLayoutStaysHidden) {
    InstallHost();
    InstallSkin({{"main.xml", R"(<Window size="300,200"><List name="list" header="hidden">
        <ListHeader height="30"><ListHeaderItem width="40"/></ListHeader></List></Window>)"}});
    TestWindow wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 300, 200));
    auto* list = static_cast<List*>(wnd.FindControl("list")->GetInterface("List"));
    EXPECT_FALSE(list->GetHeader()->IsOwnVisible());
    EXPECT_EQ(list->GetAttribute("header"), "hidden");
}

}  // namespace
