#pragma once
// A window-less control tree on the headless host: the test moves the mouse
// through the paint manager and drives the timers with the virtual clock.
#include <gtest/gtest.h>

#include <memory>

#include "ui/Container.h"
#include "ui/HeadlessHost.h"
#include "ui/PaintManager.h"

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<ui::HeadlessHost>(ui::HeadlessHost::Clock::Virtual);
        m_host = host.get();
        ui::Host::Install(std::move(host));
        m_pm = std::make_unique<ui::PaintManager>();
    }
    void TearDown() override {
        m_pm.reset();
        ui::Host::Install(nullptr);
    }
    // Builds the tree from `root` (its inset places the children) and lays it out.
    void Attach(std::unique_ptr<ui::Control> root) {
        m_pm->SetClientSize({800, 600});
        m_pm->AttachRoot(std::move(root));
        m_pm->LayoutIfNeeded();
    }
    void MouseTo(ui::Point p) { m_pm->OnMouseMove(p, 0); }
    void MouseAway() { m_pm->OnMouseMove({799, 599}, 0); }
    void Advance(int ms) { m_host->AdvanceTime(ms); }

    ui::HeadlessHost* m_host = nullptr;
    std::unique_ptr<ui::PaintManager> m_pm;
};
