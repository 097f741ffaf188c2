#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace cad::acis {

// The modeler bodies of a 2013+ DWG's data store section, by the handle of their entity.
// Damage costs the records it touches (counted in `damaged`), never more.
struct StoredBodies {
    std::map<uint64_t, std::string> byHandle; // binary modeler data
    size_t damaged = 0;
};
StoredBodies ReadDataStore(std::span<const uint8_t> section);

} // namespace cad::acis
