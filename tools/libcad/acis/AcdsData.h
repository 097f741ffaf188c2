#pragma once
#include <map>
#include <string>
#include <vector>

#include "cad/Drawing.h"

namespace cad::acis {

// A 2013+ DXF keeps its modeler bodies in the ACDSDATA section, one record per entity
// (by handle), its binary data in 310 groups.
std::map<Handle, std::string> BodiesInAcdsData(const Tags& section);
// Its records that hold no modeler body (a layout's thumbnail).
size_t OtherRecordsInAcdsData(const Tags& section);

// Gives each modeler entity of the drawing the body its ACDSDATA section holds.
void AttachAcdsBodies(Drawing& d);

// The ACDSDATA section (its groups after the name) for these bodies, by entity handle.
Tags AcdsDataSection(const std::vector<std::pair<Handle, const std::string*>>& bodies);

} // namespace cad::acis
