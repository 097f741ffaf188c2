#pragma once
#include "SheetGeometry.h"
#include <cad/Drawing.h>
#include <dwf/PackageWriter.h>
#include <dwf/W2dWriter.h>
#include <string>
#include <vector>

namespace oddwf {

// One sheet as written, with what its stream holds.
struct BuiltSheet {
    dwf::SheetPart part;
    SheetGeometry geometry;
    dwf::w2d::Counts counts;
    std::size_t outside = 0;   // primitives too far off the sheet to be written
    std::size_t unclipped = 0; // clip boundaries (block references, proxies) not applied
};

// The sheets of a drawing: the model space first, fitted to its paper, then
// each paper-space layout that draws anything, in tab order. `notes` gets a
// line for everything that is left out.
std::vector<BuiltSheet> BuildSheets(const cad::Drawing& d, const std::string& creator,
                                    std::vector<std::string>& notes);

// The name of the drawing's unit ($INSUNITS), empty when it has none.
std::string UnitName(const cad::Drawing& d);

} // namespace oddwf
