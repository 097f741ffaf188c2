#pragma once
// DIMASSOC: what an associative dimension's points are attached to, kept as the DXF
// groups of AcDbDimAssoc.
#include "DwgObject.h"
#include "Streams.h"
#include "cad/Drawing.h"

namespace cad::dwg {

class ObjectWriter;
struct EncodeContext;

void ReadDimAssoc(Streams& s, DwgObject& o, Version v);
// Whether the groups are of the form the encoder writes (object snap references only).
bool CanWriteDimAssoc(const cad::Object& o);
void WriteDimAssoc(ObjectWriter& w, const EncodeContext& ctx, const cad::Object& o);

} // namespace cad::dwg
