#pragma once
#include <string_view>

namespace oddwf {

// The W2D predefined line pattern that draws a linetype of this name
// (case-insensitive), or 0 when the format has none for it.
int PredefinedLinePattern(std::string_view linetype);

} // namespace oddwf
