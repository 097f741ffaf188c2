#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cad {

// Object handle as stored in DXF (hex text) and DWG. 0 means "none / not yet
// assigned"; the writer gives every unassigned object a fresh one.
using Handle = std::uint64_t;

Handle ParseHandle(std::string_view hex); // 0 on empty or malformed text
std::string FormatHandle(Handle h);       // upper-case hex, no leading zeros

} // namespace cad
