#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cad::dwg {

struct MapEntry {
    uint64_t handle;
    int64_t offset;
};

// Reads the handle -> offset pairs of the object map, in file order.
bool ReadObjectMap(const std::vector<uint8_t>& section, std::vector<MapEntry>& out,
                   std::string& error, std::vector<std::string>& warnings);

} // namespace cad::dwg
