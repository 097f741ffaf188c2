#pragma once
// Code of the UI layer runs inside Qt's event dispatch, which exceptions must
// not cross; one that escapes is reported and the event counts as handled.
#include <functional>

namespace ui::qt {

// Runs `f`; an exception it throws is written to the Qt log with `where`.
// Returns false when one was caught.
bool RunGuarded(const char* where, const std::function<void()>& f);

}  // namespace ui::qt
