#pragma once
#include <string_view>

namespace dwf::w2d {

// The format's predefined line patterns: number (binary form) and name
// (readable form). Empty / 0 when there is no such pattern.
std::string_view LinePatternName(int number);
int LinePatternNumber(std::string_view name);

} // namespace dwf::w2d
