#pragma once
// The line in the function page's footer that tells how the last run ended. It stays
// until the next run starts or a list is cleared: the user may have been away.
#include <string>

#include "ui/Control.h"
#include "ui/Window.h"

namespace mainwnd {

inline constexpr const char* kRunSummary = "RunSummary";

// "" clears the line.
inline void ShowRunSummary(ui::Window& window, const std::string& text) {
    if (ui::Control* line = window.FindControl(kRunSummary)) line->SetText(text);
}

}  // namespace mainwnd
