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

// What version `v` cannot store of an object CanWriteStyleObject accepts, as the note names
// it ("MATERIAL groups 148, 468"), or empty.
std::string StyleObjectPartsLeftOut(const cad::Object& o, Version v);

// Encodes the object's own part from its groups (a kind StyleObjectSince knows).
void WriteStyleObject(ObjectWriter& w, const EncodeContext& ctx, const cad::Object& o);

// The groups after the 100 marker `subclass` (later markers included) up to the extended
// data.
cad::Tags OwnGroups(const cad::Tags& tags, std::string_view subclass);

// A visual style's form by its groups: 0 one field a group (before 2010), 28 or 58 typed
// properties (2010, 2013 on), -1 none of them.
int VisualStyleForm(const cad::Tags& own);
// The group of property i (0 ... 57) in the typed form: 90, 40, 62, 290 or 1.
int VisualStylePropertyGroup(size_t i);

// Visual styles of `d` in the form of `target` where a style of another form carries
// what that form needs (VisualStyleForms.cpp); the others keep theirs.
void ConvertVisualStyles(cad::Drawing& d, cad::Version target);

} // namespace cad::dwg
