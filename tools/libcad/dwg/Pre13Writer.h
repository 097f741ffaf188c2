#pragma once
#include <cstdint>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Status.h"
#include "cad/dwg/WriteDwg.h"

namespace cad::dwg {

// Writes d as an R11/R12 (AC1009) file: prepared as the R12 DXF writer prepares it, then
// the file header with the header variables, the entity list, the tables, the block
// definitions, an empty extras section and the aux header, each framed by its sentinels.
// What R12 cannot hold, and what this writer cannot store, is counted in note.
cad::Status WritePre13Buffer(const cad::Drawing& d, std::vector<uint8_t>& file, WriteNote& note);

} // namespace cad::dwg
