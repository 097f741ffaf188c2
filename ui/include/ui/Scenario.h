#pragma once
// The scenario driver: runs a script of user actions and expectations against
// the live windows (see ui/SCENARIO.md for the command set). It starts by
// itself when QUILLON_SCENARIO names a script file, after the first top-level
// window's InitWindow; each command runs as a task on the UI thread, so the
// script goes on inside nested modal loops.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace ui {

class Window;

// The application's "nothing is running" answer for wait-idle (UI thread).
void SetScenarioIdleProbe(std::function<bool()> probe);

// True while a scenario is loaded (started or finished).
bool ScenarioActive();
// After the main loop: the scenario's exit code (0 all passed, 1 otherwise)
// when one ran, else `normalCode`.
int ScenarioExitCode(int normalCode);

// Starts a script against `main` now (tests; the environment variable path
// calls this too). Output lines go to `out` (stdout when null). Returns false
// when a scenario is already running.
bool StartScenario(const std::string& scriptText, Window* main, std::ostream* out = nullptr);
// True once the summary line has been written.
bool ScenarioFinished();
// Forgets a finished scenario (tests run several in one process).
void ResetScenario();

}  // namespace ui
