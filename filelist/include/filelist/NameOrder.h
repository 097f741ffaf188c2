#pragma once
#include <string_view>

namespace filelist {

// The order a file manager shows names in: letters without regard to case, runs of
// digits by their value ("2" before "10"); names equal that way fall back to bytes.
bool NameLess(std::string_view a, std::string_view b);

} // namespace filelist
