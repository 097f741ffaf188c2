#pragma once
#include <string>
#include <string_view>

#include "cad/Drawing.h"
#include "cad/Entity.h"

namespace cad::acis {

// The kinds whose data is a modeler body.
bool IsModelerKind(std::string_view dxfName);

// DXF and DWG keep SAT text enciphered, one character at a time (spaces stay); a DXF
// group writes the caret that results as "^ " (dxfGroup), a DWG stores it as it is.
std::string Decipher(std::string_view text, bool dxfGroup = true);
std::string Encipher(std::string_view satText, bool dxfGroup = true);

// A body's modeler data in its own form: SAT text from the groups 1/3 (deciphered) or
// the binary form kept beside the groups; empty when the entity holds none.
std::string ModelerData(const UnknownEntity& u);

// SAT text as the groups 1 (a line) and 3 (the rest of a line past 255 characters),
// enciphered; `dxfText` writes carets as a text DXF does ("^ "), else as DWG and binary
// DXF store them.
void AppendSatGroups(std::string_view satText, Tags& out, bool dxfText = true);

} // namespace cad::acis

namespace cad::acis {

// Before writing a DXF of version v: a body held only in the binary form goes into a file
// before 2013 as SAT text (one that cannot be converted is left out and named in
// `dropped`), a text body into a 2013+ file in the binary form where it converts (else it
// stays text). SAT groups are written as the target's encoding (text or binary DXF) writes
// carets.
void PrepareBodies(Drawing& d, Version v, bool binaryDxf, std::vector<std::string>& dropped);

} // namespace cad::acis
