#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "companion/BindCallback.h"
#include "ui/HeadlessHost.h"
#include "ui/Label.h"
#include "ui/Progress.h"

namespace {

struct PercentCase {
    std::uint64_t received, total;
    int percent;
};

TEST(BindCallbackPercent, TruncatedWithinZeroToHundred) {
    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
    const PercentCase cases[] = {
        {0, 0, 0},       {12345, 0, 0},  // no length known
        {0, 1000, 0},    {9, 1000, 0},   {10, 1000, 1},  {999, 1000, 99}, {1000, 1000, 100},
        {1500, 1000, 100},  // more than announced
        {1, 3, 33},      {2, 3, 66},     {big / 2, big, 50}, {big, big, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBindCallback::Percent(c.received, c.total), c.percent) << c.received << "/" << c.total;
}

class BindCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<ui::HeadlessHost>();
        m_host = host.get();
        ui::Host::Install(std::move(host));
        m_bar = std::make_unique<ui::Progress>();
        m_bar->SetMaxValue(40);
        m_text = std::make_unique<ui::Label>();
    }
    void TearDown() override { ui::Host::Install(nullptr); }
    ui::HeadlessHost* m_host = nullptr;
    std::unique_ptr<ui::Progress> m_bar;
    std::unique_ptr<ui::Label> m_text;
};

TEST_F(BindCallbackTest, UpdatesArePostedNotMadeOnTheCallingThread) {
    CBindCallback cb(m_bar.get(), m_text.get());
    EXPECT_EQ(cb.OnProgress(250, 1000), 0);
    EXPECT_EQ(m_text->GetText(), "");  // nothing until the UI thread runs it
    m_host->RunPending();
    EXPECT_EQ(m_bar->GetMaxValue(), 100);
    EXPECT_EQ(m_bar->GetValue(), 25);
    EXPECT_EQ(m_text->GetText(), "25%");
    cb.OnProgress(1000, 1000);
    m_host->RunPending();
    EXPECT_EQ(m_bar->GetValue(), 100);
    EXPECT_EQ(m_text->GetText(), "100%");
}

TEST_F(BindCallbackTest, UnknownLengthShowsZero) {
    CBindCallback cb(m_bar.get(), m_text.get());
    for (std::uint64_t got : {0u, 4096u, 1u << 20}) cb.OnProgress(got, 0);
    m_host->RunPending();
    EXPECT_EQ(m_bar->GetValue(), 0);
    EXPECT_EQ(m_text->GetText(), "0%");
}

TEST_F(BindCallbackTest, WithoutTheLabelOnlyTheRangeIsSet) {
    CBindCallback cb(m_bar.get(), nullptr);
    cb.OnProgress(500, 1000);
    m_host->RunPending();
    EXPECT_EQ(m_bar->GetMaxValue(), 100);
    EXPECT_EQ(m_bar->GetValue(), 0);
}

TEST_F(BindCallbackTest, WithoutTheBarNothingIsPosted) {
    CBindCallback cb(nullptr, m_text.get());
    cb.OnProgress(500, 1000);
    EXPECT_EQ(m_host->PendingTasks(), 0u);
    EXPECT_EQ(m_text->GetText(), "");
}

TEST_F(BindCallbackTest, ControlsGoneBeforeTheUpdateRunsAreSkipped) {
    CBindCallback cb(m_bar.get(), m_text.get());
    cb.OnProgress(500, 1000);
    m_bar.reset();
    m_text.reset();
    m_host->RunPending();  // under ASan a use after free would show here
}

}  // namespace
