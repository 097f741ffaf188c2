#pragma once
#include <span>
#include <string>
#include <vector>

#include "Pre13HeaderVars.h"
#include "Pre13Layout.h"
#include "cad/Drawing.h"

namespace cad::dwg {

// A block as its table record lists it: where its definition starts.
struct Pre13BlockRecord {
    std::string name;
    int flags = 0;
    uint32_t address = 0;
    bool erased = false;
};

// The table records that entities refer to by their index (erased records
// keep their index).
struct Pre13Names : Pre13RecordNames {
    std::vector<Pre13BlockRecord> blocks;
};

// Reads every table into out.tables and the names by index. A damaged table
// costs that table (a warning), not the drawing; records whose CRC fails are
// kept and counted.
void ReadPre13Tables(std::span<const uint8_t> file, const Pre13Layout& layout, int codePage,
                     Drawing& out, Pre13Names& names, std::vector<std::string>& warnings,
                     size_t& crcErrors);

} // namespace cad::dwg
