#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <cstddef>
#include <map>
#include <string>

namespace cad {

// Reads an ASCII or binary DXF (R12 .. 2018) into `out` (replacing it).
// Texts are decoded to UTF-8 ($DWGCODEPAGE before 2007, \U+XXXX escapes).
// Damaged input gives an error with a one-line reason, never a crash.
Status ReadDxf(const std::string& path, Drawing& out);
Status ReadDxfBuffer(const char* data, std::size_t size, Drawing& out);
// Entities refused for a damaged value (not finite, or beyond any drawing's range), by kind.
using RefusedEntities = std::map<std::string, std::size_t>;
Status ReadDxf(const std::string& path, Drawing& out, RefusedEntities& refused);
Status ReadDxfBuffer(const char* data, std::size_t size, Drawing& out, RefusedEntities& refused);

} // namespace cad
