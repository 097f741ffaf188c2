#pragma once
// The header variables of an old file: one table of their fixed offsets, from which
// both the reader and the writer work.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Pre13Layout.h"
#include "cad/Drawing.h"

namespace cad::dwg {

// Table records by index, as entities and header variables refer to them.
struct Pre13RecordNames {
    std::vector<std::string> layers, linetypes, styles, ucss, dimstyles, appids;
};

// The index of `name` in `names` (case-insensitive), `none` when it is not there.
int Pre13IndexOf(const std::vector<std::string>& names, std::string_view name, int none);

// Reads every variable of version v into out ($ACADVER first); one that cannot be read
// is left out with a warning.
void ReadPre13Header(std::span<const uint8_t> file, Pre13Version v, std::string_view magic,
                     const Pre13RecordNames& names, Drawing& out,
                     std::vector<std::string>& warnings);

// Writes the R11 variables of d (defaults where d has none) into header, which holds at
// least kPre13HeaderEnd bytes. Names d refers to that are not in `names` take record 0.
void WritePre13Header(const Drawing& d, const Pre13RecordNames& names, std::span<uint8_t> header);

} // namespace cad::dwg
