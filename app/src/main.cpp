// The program's entry: the start-up sequence with the system's platform part and
// the main window's UI layer. Exit code 0 on every path, except that a scripted run
// (QUILLON_SCENARIO) reports whether its script passed.
#include "app/Startup.h"
#include "app/SystemStartupPlatform.h"
#include "app/UiSystem.h"
#include "platform/Paths.h"
#include "ui/Scenario.h"

int main(int argc, char** argv) {
    try {
        app::SystemStartupPlatform platform;
        const auto files = app::FilesFromArguments(argc, argv, platform::CurrentDirectory());
        if (auto ui = app::CreateUiSystem(argc, argv)) app::RunApplication(platform, *ui, files);
    } catch (...) {
        // Nothing may reach the user from here; the exit code stays 0.
    }
    return ui::ScenarioExitCode(0);
}
