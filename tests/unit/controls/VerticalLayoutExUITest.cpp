#include <gtest/gtest.h>

#include <vector>

#include "ControlsFixture.h"
#include "controls/VerticalLayoutExUI.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

constexpr ui::Color kBarColor = 0xFF347AEA;

// Records the filled rectangles of the bar's colour.
class BarRecorder : public ui::Renderer {
public:
    void PushClip(const ui::Rect&) override {}
    void PopClip() override {}
    void FillRect(const ui::Rect& r, ui::Color c) override {
        if (c == kBarColor) bars.push_back(r);
    }
    void FillRoundRect(const ui::Rect& r, int, int, ui::Color c) override { FillRect(r, c); }
    void DrawRect(const ui::Rect&, int, ui::Color) override {}
    void DrawRoundRect(const ui::Rect&, int, int, int, ui::Color) override {}
    void DrawLine(ui::Point, ui::Point, int, ui::Color) override {}
    void DrawText(const ui::Rect&, std::string_view, const ui::FontSpec&, ui::Color, unsigned) override {}
    void DrawImage(const ui::Image&, int, const ui::Rect&, const ui::Rect&, int) override {}
    std::vector<ui::Rect> bars;
};

// A mode bar of two heads as the skin has them: option above a hidden 20 × 3 bar.
class VerticalLayoutExUITest : public ControlsFixture {
protected:
    void Build(bool withBar) {
        auto root = std::make_unique<ui::HorizontalLayout>();
        root->SetAttribute("inset", "16,0,0,0");
        root->SetAttribute("height", "70");
        for (int i = 0; i < 2; ++i) {
            auto head = std::make_unique<CVerticalLayoutExUI>();
            head->SetAttribute("width", "152");
            head->SetAttribute("height", "70");
            auto opt = std::make_unique<ui::Option>();
            opt->SetAttribute("group", "modes");
            opt->SetAttribute("height", "67");
            m_options[i] = static_cast<ui::Option*>(head->Add(std::move(opt)));
            if (withBar) {
                auto bar = std::make_unique<ui::Label>();
                bar->SetName("xxx");
                bar->SetAttribute("width", "20");
                bar->SetAttribute("height", "3");
                bar->SetAttribute("bkcolor", "#FF347AEA");
                bar->SetVisible(false);
                m_bars[i] = head->Add(std::move(bar));
            }
            m_heads[i] = static_cast<CVerticalLayoutExUI*>(root->Add(std::move(head)));
        }
        auto outer = std::make_unique<ui::VerticalLayout>();
        outer->Add(std::move(root));
        Attach(std::move(outer));
    }
    void EnterHead(int i) {
        const ui::Rect& r = m_heads[i]->GetPos();
        MouseTo({r.left + 20, r.top + 20});
    }
    // The bar expected `width` pixels wide, centred at the bottom of head `i`.
    ui::Rect Centred(int i, int width) const {
        const ui::Rect& r = m_heads[i]->GetPos();
        int left = r.left + (r.Width() - 22) / 2 - (width - 22) / 2;
        return {left, r.bottom - 3, left + width, r.bottom};
    }
    std::vector<ui::Rect> Paint() {
        BarRecorder rec;
        m_pm->Paint(rec, {0, 0, 800, 600});
        return rec.bars;
    }

    CVerticalLayoutExUI* m_heads[2] = {};
    ui::Option* m_options[2] = {};
    ui::Control* m_bars[2] = {};
};

TEST_F(VerticalLayoutExUITest, ClassAndInterface) {
    Build(true);
    EXPECT_EQ(m_heads[0]->GetClass(), "VerticalLayoutEx");
    EXPECT_EQ(m_heads[0]->GetInterface("VERTICALLAYOUTEX"), m_heads[0]);
    EXPECT_EQ(m_heads[0]->GetInterface("VerticalLayout"), m_heads[0]);
    EXPECT_EQ(m_heads[0]->GetInterface("ButtonExtUI"), nullptr);
}

TEST_F(VerticalLayoutExUITest, BarGrowsFromTheMiddleShrinksAndHides) {
    Build(true);
    EnterHead(0);
    ASSERT_TRUE(m_bars[0]->IsOwnVisible());
    // Shown 22 wide and widened at once, then 24 pixels every 30 ms up to 142.
    const int widths[] = {46, 70, 94, 118, 142};
    for (int w : widths) {
        EXPECT_EQ(m_bars[0]->GetPos(), Centred(0, w)) << w;
        EXPECT_EQ(Paint().back(), Centred(0, w)) << "painted where placed, after layout too";
        Advance(30);
    }
    Advance(1000);
    EXPECT_EQ(m_bars[0]->GetPos(), Centred(0, 142));
    EXPECT_EQ(m_host->ActiveTimers(), 0u);

    MouseAway();
    for (int w : {118, 94, 70, 46, 22}) {
        EXPECT_EQ(m_bars[0]->GetPos(), Centred(0, w)) << w;
        EXPECT_TRUE(m_bars[0]->IsOwnVisible());
        Advance(30);
    }
    EXPECT_FALSE(m_bars[0]->IsOwnVisible());
    EXPECT_TRUE(Paint().empty());
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
}

TEST_F(VerticalLayoutExUITest, EnteringWhileShrinkingStartsAgainFromTheMiddle) {
    Build(true);
    EnterHead(0);
    Advance(500);
    MouseAway();
    Advance(30);
    ASSERT_EQ(m_bars[0]->GetPos(), Centred(0, 94));
    EnterHead(0);
    EXPECT_EQ(m_bars[0]->GetPos(), Centred(0, 46));
    EXPECT_TRUE(m_heads[0]->IsGrowing());
    EXPECT_FALSE(m_heads[0]->IsShrinking());
}

TEST_F(VerticalLayoutExUITest, MovingBetweenHeadsAnimatesEachOnItsOwn) {
    Build(true);
    EnterHead(0);
    Advance(60);
    EnterHead(1);  // leaves head 0
    EXPECT_TRUE(m_heads[0]->IsShrinking());
    EXPECT_TRUE(m_heads[1]->IsGrowing());
    EXPECT_EQ(m_host->ActiveTimers(), 2u);
    Advance(1000);
    EXPECT_FALSE(m_bars[0]->IsOwnVisible());
    EXPECT_EQ(m_bars[1]->GetPos(), Centred(1, 142));
}

TEST_F(VerticalLayoutExUITest, RepeatedEnterAndLeaveRunAtMostOneAnimation) {
    Build(true);
    for (int i = 0; i < 40; ++i) {
        if (i % 2 == 0) EnterHead(0);
        else MouseAway();
        EXPECT_FALSE(m_heads[0]->IsGrowing() && m_heads[0]->IsShrinking());
        EXPECT_LE(m_host->ActiveTimers(), 1u);
        Advance(i % 5 * 20);
        EXPECT_LE(m_host->ActiveTimers(), 1u);
        int w = m_bars[0]->GetPos().Width();
        if (m_bars[0]->IsOwnVisible()) EXPECT_TRUE(w >= 22 && w <= 142 && (w - 22) % 24 == 0) << w;
    }
    MouseAway();
    Advance(1000);
    EXPECT_FALSE(m_bars[0]->IsOwnVisible());
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
}

TEST_F(VerticalLayoutExUITest, WithoutABarNothingHappens) {
    Build(false);
    EnterHead(0);
    EXPECT_FALSE(m_heads[0]->IsGrowing());
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
    MouseAway();
    EXPECT_FALSE(m_heads[0]->IsShrinking());
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
}

TEST_F(VerticalLayoutExUITest, SelectedHeadPaintsTheBarAcrossTheWholeHead) {
    Build(true);
    m_options[1]->Selected(true, false);
    const ui::Rect& head = m_heads[1]->GetPos();
    const ui::Rect span{head.left, head.bottom - 3, head.right, head.bottom};
    EXPECT_EQ(Paint(), std::vector<ui::Rect>{span});
    EXPECT_TRUE(m_bars[1]->IsOwnVisible());
    EXPECT_FALSE(m_bars[0]->IsOwnVisible());

    // Hovering a selected head: the painted bar keeps spanning it.
    EnterHead(1);
    Advance(30);
    EXPECT_EQ(Paint(), std::vector<ui::Rect>{span});
    MouseAway();
    Advance(1000);
    EXPECT_EQ(Paint(), std::vector<ui::Rect>{span});
}

TEST_F(VerticalLayoutExUITest, NothingRunsAfterTheHeadIsGone) {
    Build(true);
    EnterHead(0);
    ASSERT_EQ(m_host->ActiveTimers(), 1u);
    m_pm.reset();
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
    Advance(500);
}

}  // namespace
