#pragma once
// Extended data as an R11 entity stores it: a 16-bit size, then items of a code byte (the
// DXF group less 1000) and a value whose form the code decides.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Pre13Cursor.h"
#include "Pre13HeaderVars.h"
#include "cad/Tag.h"

namespace cad::dwg {

// The items of `xdata` (DXF groups 1001 and on) with their size, or nullopt with the
// reason when a group cannot be stored: an application or layer not in its table, a text
// longer than its byte count can say, a code R11 does not know, more than 64 KB.
std::optional<std::vector<uint8_t>>
EncodePre13Xdata(const Tags& xdata, const Pre13RecordNames& names,
                 const std::function<std::string(std::string_view)>& encode, std::string& why);

// The items from the cursor on (the size first) as DXF groups; throws DwgError when they
// do not fit their size or name a missing record.
Tags DecodePre13Xdata(Pre13Cursor& c, const Pre13RecordNames& names, int codePage);

} // namespace cad::dwg
