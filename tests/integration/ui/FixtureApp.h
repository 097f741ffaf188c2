#pragma once
// A small program on the UI layer, driven by scenario scripts in the tests
// (headless here; the Qt host's GUI tests run the same app and scripts).
#include <functional>
#include <string>

namespace ui {
class Window;
}

namespace fixture {

// Packs the skin folder into the archive, runs the main window modally on the
// installed host and returns the scenario's exit code (0 without a scenario).
// `beforeLoop` runs after creation, before the modal loop.
int RunFixtureApp(const std::string& skinDir, const std::function<void(ui::Window*)>& beforeLoop = nullptr);

}  // namespace fixture
