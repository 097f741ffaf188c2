#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "Pre13Layout.h"
#include "cad/Drawing.h"
#include "cad/Status.h"
#include "cad/dwg/ReadDwg.h"

namespace cad::dwg {

// Reads a drawing of an old format (file header, tables, entity list, block
// definitions) into out. Throws nothing the caller does not catch: DwgError
// for damage that leaves nothing to read.
Status ReadPre13(std::span<const uint8_t> file, Pre13Version v, std::string_view magic,
                 Drawing& out, ReadReport& report);

} // namespace cad::dwg
