#pragma once
#include "Explosions.h"
#include "cad/Drawing.h"
#include <string>
#include <vector>

namespace cad {

// The drawing made fit for one target version: entities
// down-converted, standard table records and referenced names present,
// handles unique and assigned, the root objects a version needs created.
struct Prepared {
    Drawing drawing;
    std::vector<std::string> dropped;   // kinds that could not be carried (one entry each)
    std::vector<std::string> converted; // kinds that became others (one entry each)
    std::vector<std::string>
        hollow; // records with nothing but their kind, left out (one entry each)
    // Objects that went with an owner the drawing does not carry (one entry each).
    std::vector<std::string> unowned;
    Handle handseed = 1;
    Handle modelRecord = 0, paperRecord = 0;
    Handle reservedFrom = 0; // first of the handles kept for entities written as a stream
    HandleNames names;       // of the drawing as given: what entities written as a stream refer to
};
Prepared PrepareForWrite(const Drawing& src, Version v);
// The same on the caller's drawing, moved in: no copy of it is made.
Prepared PrepareForWrite(Drawing&& src, Version v);

// One entity written after its drawing was prepared (a streamed ENTITIES section): made fit
// for `v` and the prepared tables, given handles from `next` on; what to write for it
// (nothing when it cannot be carried, named in `p`).
std::vector<Entity> PrepareStreamed(Entity e, Prepared& p, Version v, Handle& next);

// The same for a drawing whose model space gets more entities as a stream afterwards:
// `entityHandles` handles are kept (from `reservedFrom`) after those of the model space's
// own entities, so that the other blocks, the objects and $HANDSEED come out as they
// would with the streamed entities in the drawing.
Prepared PrepareForStreaming(Drawing&& d, Version v, Handle entityHandles);

} // namespace cad
