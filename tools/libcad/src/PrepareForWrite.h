#pragma once
#include "cad/Drawing.h"
#include <string>
#include <vector>

namespace cad {

// A copy of the drawing made fit for one target version: entities
// down-converted, standard table records and referenced names present,
// handles unique and assigned, the root objects a version needs created.
struct Prepared {
    Drawing drawing;
    std::vector<std::string> dropped;   // kinds that could not be carried (one entry each)
    std::vector<std::string> converted; // kinds that became others (one entry each)
    std::vector<std::string>
        hollow; // records with nothing but their kind, left out (one entry each)
    Handle handseed = 1;
    Handle modelRecord = 0, paperRecord = 0;
};
Prepared PrepareForWrite(const Drawing& src, Version v);

} // namespace cad
