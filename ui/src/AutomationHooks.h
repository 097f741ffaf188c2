#pragma once
// Calls from the windows into the scenario driver (which starts itself from
// the environment) and into an installed Automation.
namespace ui {
class Window;
namespace detail {
void ScenarioWindowCreated(Window* w);
}  // namespace detail
}  // namespace ui
