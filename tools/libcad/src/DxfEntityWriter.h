#pragma once
#include "DxfTagWriter.h"
#include "cad/Entity.h"

namespace cad {

// Writes one entity (with its VERTEX/ATTRIB/SEQEND followers) as the writer's
// version expects it. The entity must already fit that version (see
// DownConvert) and carry its handles (see PrepareForWrite).
void WriteEntity(DxfTagWriter& w, const Entity& e, Handle owner, bool paperSpace);

// Colour groups (62, 420, 430) as far as the version holds them.
void WriteColor(DxfTagWriter& w, const Color& c, bool always);

} // namespace cad
