#pragma once
#include "cad/Status.h"
#include "cad/Tag.h"
#include <cstddef>
#include <string>

namespace cad {

// Splits a DXF file (ASCII or binary) into raw groups. String values stay in
// the file's bytes; decoding to UTF-8 happens once the code page is known.
// 999 comments are dropped. Bounds are checked on every read.
Status ReadDxfTags(const char* data, std::size_t size, Tags& out, bool& binary);

} // namespace cad
