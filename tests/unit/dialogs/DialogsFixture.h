#pragma once
// The dialogs on the headless host with the program's own layouts, under an owner
// window that stands in for the main window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/HeadlessHost.h"
#include "ui/Window.h"

namespace dialogs_test {

class OwnerWindow : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "OwnerWnd"; }
    std::string GetSkinFile() override { return "owner.xml"; }
};

class DialogsFixture : public ::testing::Test {
protected:
    explicit DialogsFixture(ui::HeadlessHost::Clock clock = ui::HeadlessHost::Clock::Virtual) : m_clock(clock) {}
    void SetUp() override;
    void TearDown() override;
    // Runs `task` on the UI thread once the next modal loop pumps.
    void Later(std::function<void()> task) { ui::Host::Current().Post(std::move(task)); }
    // The topmost open window other than the owner.
    ui::Window* TopDialog() const;
    // A left click in the middle of the named control, through the window's input.
    static void ClickControl(ui::Window* w, const std::string& name);

    ui::HeadlessHost::Clock m_clock;
    ui::HeadlessHost* m_host = nullptr;
    OwnerWindow* m_owner = nullptr;
};

}  // namespace dialogs_test
