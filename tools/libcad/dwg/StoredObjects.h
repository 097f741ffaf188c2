#pragma once
// Objects a DWG source stored that the reader could not decode, written back into a DWG of
// the same version as they were: only their type changes, because the numbers of custom
// classes are given anew by every file.
#include <cstdint>
#include <vector>

#include "DwgVersion.h"

namespace cad::dwg {

// `stored` (size, bits, CRC as a file of version v holds them) with the type `type`:
// the bits after the type shift, so the sizes that count them and the CRC are made anew.
// Empty when the bytes do not frame an object.
std::vector<uint8_t> WithType(const std::vector<uint8_t>& stored, Version v, int type, bool entity);

// An entity of an R13-R2000 file as stored, naming `prev` and `next` as its neighbours in
// its block (stored links replace implied ones). Empty when the bytes do not frame an
// entity; unchanged for later versions, whose entities name no neighbours.
std::vector<uint8_t> WithLinks(const std::vector<uint8_t>& stored, Version v, uint64_t prev,
                               uint64_t next);

// The type `stored` carries, -1 when it does not frame an object.
int StoredType(const std::vector<uint8_t>& stored, Version v);

} // namespace cad::dwg
