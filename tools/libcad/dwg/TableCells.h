#pragma once
// The cells of an ACAD_TABLE in the form files up to 2004 store them, beside the block
// the table draws into: read into the DXF groups of AcDbTable and written from them.
#include <cstdint>
#include <span>
#include <string>

#include "DwgObject.h"
#include "ObjectWriter.h"
#include "Streams.h"

namespace cad::dwg {

// Whether a file of version `v` stores the table with its cells here (R13 files in a form
// of their own, not described).
inline bool TableCellsStored(Version v) {
    return v >= Version::R14 && v <= Version::R2007;
}

// From the table's flags (after the insertion, scale, rotation, extrusion and attribute
// flag) to its end: appends the AcDbTable groups (342 style, 343 block, direction, sizes,
// overrides, cells) and sets o.blockH. Text styles go as handles in group 7 for the
// assembler to name. Throws DwgError on a damaged object.
void ReadTableCells(Streams& s, DwgObject& o, Tags& out);

// The inverse from the groups after the AcDbTable marker, after the placement fields and
// before the block handle is due: writes the fields and the table's handles (block first).
// Empty when written, else why the groups do not describe a table.
std::string WriteTableCells(std::span<const Tag> groups, uint64_t block, ObjectWriter& w);

} // namespace cad::dwg

namespace cad::dwg {

// A 2010+ table after its placement and block handle: its table content (TABLECONTENT's
// fields), direction and breaks, appended as the AcDbTable groups a DXF of 2010 on gives
// (the cells in the 2007 form, with their values). Throws DwgError on a form not read.
void ReadTableContentCells(Streams& s, DwgObject& o, Tags& out);

} // namespace cad::dwg
