#include "ui/Scenario.h"

#include "AutomationHooks.h"

namespace ui::detail {
void ScenarioWindowCreated(Window*) {}
}  // namespace ui::detail
