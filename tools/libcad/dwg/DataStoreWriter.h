#pragma once
// The data store section of a 2013+ file (AcDb:AcDsPrototype_1b), where the modeler bodies
// of REGION, 3DSOLID and BODY live, each under its entity's handle.
#include <cstdint>
#include <string>
#include <vector>

namespace cad::dwg {

struct StoreBody {
    uint64_t handle = 0;
    std::string data; // the binary form, as the entity's record holds it
};

// Whether a body goes into the store as one record (larger ones would need the store's
// pages, which are not written).
bool FitsStoreRecord(const std::string& data);

// The whole section for these bodies (each fitting a record, handles unique): the store's
// header, the segment index, the data index, data segments with the records in handle
// order, the schemas the records name and their search data.
std::vector<uint8_t> DataStoreSection(std::vector<StoreBody> bodies);

} // namespace cad::dwg
