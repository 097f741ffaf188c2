#pragma once
// A corpus DWG taken apart into what the file layer lays out: its own header and classes
// sections and every object as stored (size, body, CRC), in map order.
#include <cstdint>
#include <string>
#include <vector>

#include "FileSections.h"
#include "WriterTypes.h"

namespace cad::dwg {

// False (with `error` when the file is damaged) for versions the writer does not produce.
bool TakeApart(const std::vector<uint8_t>& file, EncodedDrawing& d, FileSections& s,
               std::string& error);

} // namespace cad::dwg
