// The scenario driver end to end: the fixture app on the headless host,
// driven by the scripts in tests/fixtures/ui.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixtureApp.h"
#include "ui/HeadlessHost.h"
#include "ui/Scenario.h"
#include "ui/Window.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace {

const std::string kFixtures = std::string(QUILLON_SOURCE_DIR) + "/tests/fixtures/ui";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Install(std::make_unique<ui::HeadlessHost>(ui::HeadlessHost::Clock::Real));
        ui::ResetScenario();
        std::filesystem::create_directories(m_work);
        std::filesystem::current_path(m_work);
    }
    void TearDown() override {
        ui::ResetScenario();
        EXPECT_TRUE(ui::Window::OpenWindows().empty()) << "the run closes every window";
    }
    int Run(const std::string& script, std::stringstream& out) {
        return fixture::RunFixtureApp(kFixtures + "/skin",
                                      [&](ui::Window* main) { ui::StartScenario(script, main, &out); });
    }
    std::string m_work = std::string(QUILLON_BINARY_DIR) + "/tests/ui_scenario";
};

TEST_F(ScenarioTest, EveryCommandPassesOnTheFixture) {
    std::stringstream out;
    int code = Run(ReadFile(kFixtures + "/basic.scn"), out);
    auto lines = Lines(out.str());
    ASSERT_FALSE(lines.empty());
    for (auto& l : lines) EXPECT_TRUE(l.rfind("ok: ", 0) == 0 || l.rfind("message: ", 0) == 0 || l.rfind("scenario: ", 0) == 0) << l;
    EXPECT_EQ(lines.back(), "scenario: 67 passed, 0 failed");
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.str().find("ok: screenshot shots/about.png (this host has no pixels: nothing written)"), std::string::npos);
    EXPECT_NE(out.str().find("message: 继续吗？\n"), std::string::npos);
    std::string dump = ReadFile(m_work + "/shots/dump.json");
    EXPECT_NE(dump.find("\"class\": \"FixtureWnd\""), std::string::npos);
    EXPECT_NE(dump.find("\"name\": \"list_files\""), std::string::npos);
    EXPECT_NE(dump.find("\"text\": \"c.dwg\""), std::string::npos);
}

TEST_F(ScenarioTest, FailuresAreReportedAndTheRunGoesOn) {
    std::stringstream out;
    int code = Run(ReadFile(kFixtures + "/corner.scn"), out);
    EXPECT_EQ(code, 1);
    std::vector<std::string> expected = {
        "FAIL: click nosuch: no control \"nosuch\"",
        "FAIL: click btn_hidden: it is hidden",
        "ok: click opt_b",
        "FAIL: click btn_disabled: it is disabled",
        "ok: click opt_a",
        "FAIL: expect state text busy: text is \"idle\", expected \"busy\"",
        "FAIL: expect state selected true: property \"selected\" does not apply to LabelUI",
        "FAIL: wait-for state text never 100: timed out: text is \"idle\", expected \"never\"",
        "FAIL: frobnicate now: unknown command \"frobnicate\"",
        "FAIL: click list_files/5/btn_Removefile: list_files has no row 5 (0 rows)",
        "FAIL: select comboVersion 9: no item 9 (3 items)",
        "ok: click btn_ask",
        "note: message box \"继续吗？\" had no queued answer: answered 取消",
        "ok: expect answer text cancel",
        "FAIL: expect-messages 别的: message boxes shown: [\"继续吗？\"]",
        "FAIL: expect \"unterminated: unterminated quote",
        "scenario: 4 passed, 11 failed",
    };
    EXPECT_EQ(Lines(out.str()), expected);
}

TEST_F(ScenarioTest, StartsFromTheEnvironmentAfterInitWindow) {
    std::string script = m_work + "/env.scn";
    std::ofstream(script) << "expect Caption text \"Scenario fixture\"\nexpect list_files count 0\n";
    ::setenv("QUILLON_SCENARIO", script.c_str(), 1);
    testing::internal::CaptureStdout();
    int code = fixture::RunFixtureApp(kFixtures + "/skin");
    std::string out = testing::internal::GetCapturedStdout();
    ::unsetenv("QUILLON_SCENARIO");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Lines(out).back(), "scenario: 2 passed, 0 failed");
}

TEST_F(ScenarioTest, AnUnreadableScriptFailsTheRun) {
    ::setenv("QUILLON_SCENARIO", (m_work + "/missing.scn").c_str(), 1);
    testing::internal::CaptureStdout();
    int code = fixture::RunFixtureApp(kFixtures + "/skin");
    std::string out = testing::internal::GetCapturedStdout();
    ::unsetenv("QUILLON_SCENARIO");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("FAIL: cannot read scenario"), std::string::npos);
    EXPECT_EQ(Lines(out).back(), "scenario: 0 passed, 1 failed");
}

TEST_F(ScenarioTest, QuitCancelledLeavesTheWindowAndLaterCommandsRun) {
    std::stringstream out;
    int code = Run("next-answer cancel\nquit\nexpect Caption visible true\n", out);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Lines(out.str()).back(), "scenario: 3 passed, 0 failed");
}

TEST_F(ScenarioTest, CommandsAfterTheMainWindowClosedAreNotRun) {
    std::stringstream out;
    int code = Run("next-answer ok\nquit\nexpect Caption visible true\n", out);
    EXPECT_EQ(code, 1);
    auto lines = Lines(out.str());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "FAIL: expect Caption visible true: not run: the main window has closed");
    EXPECT_EQ(lines.back(), "scenario: 2 passed, 1 failed");
}

}  // namespace

namespace {
TEST_F(ScenarioTest, AScriptEndingWithABoxHeldOpenStillEndsTheProgram) {
    std::stringstream out;
    int code = Run("next-answer hold\nclick closebtn\nexpect msg_text text 您确定退出吗？\n", out);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Lines(out.str()).back(), "scenario: 3 passed, 0 failed");
}
}  // namespace
