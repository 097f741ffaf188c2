#pragma once
// Tables and their styles: TABLESTYLE, CELLSTYLEMAP, TABLEGEOMETRY read into and written
// from the DXF groups the model keeps for them.
#include <string>
#include <string_view>

#include "DwgObject.h"
#include "ObjectWriter.h"
#include "Streams.h"
#include "cad/Drawing.h"

namespace cad::dwg {

// Decodes the object when it is of the family in a form `v` stores; false otherwise.
bool ReadTableFamily(Streams& s, DwgObject& o, Version v);
// The table content a 2010+ ACAD_TABLE holds inside it: its groups as a TABLECONTENT
// object's (from the AcDbLinkedData marker). Throws DwgError on a damaged table.
void DecodeTableContent(Streams& s, uint64_t self, Tags& out);
// Whether a file of version `v` holds the object in a form the writer encodes from its
// groups (a trial encoding).
bool TableFamilyEncodes(const Object& o, Version v);
// The object's own fields from its groups; empty when written, else why it cannot be.
std::string EncodeTableFamily(const Object& o, ObjectWriter& w);

} // namespace cad::dwg
