#pragma once
// What the decoders of kinds kept as DXF groups share: bounded counts, points,
// handles and colours in the form a DXF file gives them.
#include <cstdint>

#include "Streams.h"
#include "cad/Tag.h"

namespace cad::dwg {

// Counts are bounded by what the object can still hold, so a damaged count
// fails at once instead of allocating without end.
uint32_t Count(BitReader& r, uint32_t n, size_t minBitsEach);

// Groups code, code+10, code+20.
void PushPoint(cad::Tags& t, int code, const Point3& p);
// A handle group, left out when the handle is null unless `always`.
void PushHandle(cad::Tags& t, int code, uint64_t handle, bool always = false);
// A stored colour as the 32-bit value of DXF groups such as 91: the method in
// the high byte (0xC0 ByLayer, 0xC1 ByBlock, 0xC2 true colour, 0xC3 index).
int RawColor(Streams& s);

} // namespace cad::dwg
