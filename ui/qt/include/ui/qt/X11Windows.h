#pragma once
// Top-level windows of other processes on the X11 display named by $DISPLAY.
// Works from any thread: each call opens its own display connection.
#include <cstdint>

namespace ui::qt {

// The first mapped top-level window (topmost first) whose _NET_WM_PID is `pid`,
// looking through window-manager frames; 0 when none or no display.
std::uintptr_t FindTopLevelWindowOfProcess(int pid);

// Whether `id` names an existing window on the display.
bool X11WindowExists(std::uintptr_t id);

}  // namespace ui::qt
