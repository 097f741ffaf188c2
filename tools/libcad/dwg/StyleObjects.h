#pragma once
// The style objects nearly every drawing since 2007 holds (visual styles, materials,
// the sun, ...), kept as their DXF groups: one table of fields per kind and version,
// walked by the decoder and the encoder.
#include <string_view>

#include "DwgObject.h"
#include "Streams.h"
#include "cad/Drawing.h"

namespace cad::dwg {

class ObjectWriter;
struct EncodeContext;

// Decodes `o` when it is one of these kinds (false otherwise).
bool ReadStyleObject(Streams& s, DwgObject& o, Version v);

// Whether the object is one of these kinds and its groups can be written in version `v`.
bool CanWriteStyleObject(const cad::Object& o, Version v);

// Encodes the object's own part from its groups (a kind StyleObjectSince knows).
void WriteStyleObject(ObjectWriter& w, const EncodeContext& ctx, const cad::Object& o);

} // namespace cad::dwg
