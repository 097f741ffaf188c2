// The fixture app and its scripts on the Qt host (offscreen platform): the
// same script as on the headless host, with real screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixtureApp.h"
#include "ui/Scenario.h"
#include "ui/Window.h"
#include "ui/qt/QtHost.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace {

const std::string kFixtures = std::string(QUILLON_SOURCE_DIR) + "/tests/fixtures/ui";

TEST(ScenarioOnQt, BasicScriptPassesAndWritesScreenshots) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::qt::QtHost::Install();
    std::string work = std::string(QUILLON_BINARY_DIR) + "/tests/ui_scenario_qt";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    const std::string script = ReadFile(kFixtures + "/basic.scn");
    std::stringstream out;
    int code = fixture::RunFixtureApp(kFixtures + "/skin",
                                      [&](ui::Window* main) { ui::StartScenario(script, main, &out); });
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_NE(out.str().find("scenario: 67 passed, 0 failed"), std::string::npos) << out.str();
    for (const char* shot : {"shots/about.png", "shots/msgbox.png", "shots/main.png"}) {
        auto p = std::filesystem::path(work) / shot;
        ASSERT_TRUE(std::filesystem::exists(p)) << shot;
        std::ifstream png(p, std::ios::binary);
        char sig[8] = {};
        png.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << shot;
    }
    ui::ResetScenario();
    ui::Host::Install(nullptr);  // Qt goes before the program's statics do
}

}  // namespace
