#pragma once
// The object map (handle -> offset) as stored: pieces of at most 2032 bytes, each a
// big-endian size, pairs of handle and offset differences (each piece counting from 0),
// and a big-endian CRC; an empty piece ends the map. R13-R2000 offsets are file
// addresses, 2004 and later offsets into the objects section.
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectMap.h"
#include "WriterTypes.h"

namespace cad::dwg {

// Entries in any order; the map lists them by ascending handle. Handles must be unique.
std::vector<uint8_t> WriteObjectMap(std::vector<MapEntry> entries);

// Appends the objects to `out` in their order and gives the map of where each starts in
// `out`; false with a reason when a handle is 0 or repeated, or `out` would pass 2 GB.
bool AppendObjects(const std::vector<EncodedObject>& objects, std::vector<uint8_t>& out,
                   std::vector<uint8_t>& map, std::string& error);

} // namespace cad::dwg
