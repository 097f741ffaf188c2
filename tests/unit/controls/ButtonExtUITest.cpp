#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/ButtonExtUI.h"

namespace {

class ButtonExtUITest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        auto root = std::make_unique<ui::VerticalLayout>();
        root->SetAttribute("inset", "10,50,0,0");
        auto tile = std::make_unique<CButtonExtUI>();
        tile->SetAttribute("width", "238");
        tile->SetAttribute("height", "272");
        m_tile = static_cast<CButtonExtUI*>(root->Add(std::move(tile)));
        m_root = root.get();
        Attach(std::move(root));
        m_place = m_tile->GetPos();
        ASSERT_EQ(m_place, (ui::Rect{10, 50, 248, 322}));
    }
    void Enter() { MouseTo({100, 200}); }
    // How far the tile is above its place; checks that only its height moved.
    int Lift() const {
        const ui::Rect& r = m_tile->GetPos();
        EXPECT_EQ(r.left, m_place.left);
        EXPECT_EQ(r.right, m_place.right);
        EXPECT_EQ(r.Height(), m_place.Height());
        return m_place.top - r.top;
    }

    CButtonExtUI* m_tile = nullptr;
    ui::Container* m_root = nullptr;
    ui::Rect m_place;
};

TEST_F(ButtonExtUITest, ClassAndInterface) {
    EXPECT_EQ(m_tile->GetClass(), "ButtonExtUI");
    EXPECT_EQ(m_tile->GetInterface("buttonextui"), m_tile);
    EXPECT_EQ(m_tile->GetInterface("Button"), m_tile);
    EXPECT_EQ(m_tile->GetInterface("VerticalLayoutEx"), nullptr);
}

TEST_F(ButtonExtUITest, RisesFourPixelsInThirtyMillisecondStepsAndReturnsExactly) {
    Enter();
    EXPECT_EQ(Lift(), 1);  // the first step at once
    for (int step = 2; step <= 4; ++step) {
        Advance(29);
        EXPECT_EQ(Lift(), step - 1);
        Advance(1);
        EXPECT_EQ(Lift(), step);
    }
    Advance(1000);
    EXPECT_EQ(Lift(), 4);
    EXPECT_EQ(m_host->ActiveTimers(), 0u);  // fully up, nothing polls

    // A new layout while lifted keeps the lift over the (unchanged) place.
    m_pm->NeedLayout();
    m_pm->LayoutIfNeeded();
    EXPECT_EQ(Lift(), 4);

    MouseAway();
    EXPECT_EQ(Lift(), 3);
    for (int lift = 2; lift >= 0; --lift) {
        Advance(30);
        EXPECT_EQ(Lift(), lift);
    }
    EXPECT_TRUE(m_tile->IsLowering());
    Advance(30);  // the final snap
    EXPECT_FALSE(m_tile->IsLowering());
    EXPECT_EQ(m_tile->GetPos(), m_place);
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
}

TEST_F(ButtonExtUITest, LeavingMidLiftComesBackOnePixelPerStep) {
    Enter();
    Advance(30);
    ASSERT_EQ(Lift(), 2);
    MouseAway();
    EXPECT_EQ(Lift(), 1);
    Advance(30);
    EXPECT_EQ(Lift(), 0);
    Advance(30);
    EXPECT_EQ(m_tile->GetPos(), m_place);
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
}

TEST_F(ButtonExtUITest, EnteringWhileLoweringSnapsBackThenRisesFromThePlace) {
    Enter();
    Advance(90);
    MouseAway();
    Advance(30);
    ASSERT_EQ(Lift(), 2);
    Enter();
    // The interrupted return ends at the place; the new lift starts from there.
    EXPECT_EQ(m_tile->GetSavedPos(), m_place);
    EXPECT_EQ(Lift(), 1);
    Advance(200);
    EXPECT_EQ(Lift(), 4);
}

TEST_F(ButtonExtUITest, RepeatedEnterAndLeaveRunAtMostOneAnimation) {
    for (int i = 0; i < 40; ++i) {
        if (i % 2 == 0) Enter();
        else MouseAway();
        EXPECT_LE(m_host->ActiveTimers(), 1u);
        EXPECT_FALSE(m_tile->IsRaising() && m_tile->IsLowering());
        Advance(i % 7 * 10);
        EXPECT_LE(m_host->ActiveTimers(), 1u);
        EXPECT_GE(Lift(), 0);
        EXPECT_LE(Lift(), 4);
    }
    // A second enter without a leave lifts no further.
    Enter();
    ui::Event again;
    again.type = ui::EventType::MouseEnter;
    again.sender = m_tile;
    m_tile->DoEvent(again);
    Advance(500);
    EXPECT_EQ(Lift(), 4);
    MouseAway();
    Advance(500);
    EXPECT_EQ(m_tile->GetPos(), m_place);
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
}

TEST_F(ButtonExtUITest, NothingRunsAfterTheTileIsGone) {
    Enter();
    ASSERT_EQ(m_host->ActiveTimers(), 1u);
    m_root->Remove(m_tile);
    m_pm->LayoutIfNeeded();
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
    Advance(500);  // under ASan a late tick would be a use after free
}

TEST_F(ButtonExtUITest, DestroyedWithTheTreeWhileLowering) {
    Enter();
    Advance(90);
    MouseAway();
    ASSERT_EQ(m_host->ActiveTimers(), 1u);
    m_pm.reset();
    EXPECT_EQ(m_host->ActiveTimers(), 0u);
    Advance(500);
}

}  // namespace
