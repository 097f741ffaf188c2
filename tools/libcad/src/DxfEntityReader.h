#pragma once
#include "cad/Entity.h"
#include <cstddef>

namespace cad {

// Turns DXF records into entities. `tags[pos]` is the 0 group of an entity;
// follows POLYLINE->VERTEX->SEQEND and INSERT->ATTRIB->SEQEND chains and
// returns the position after the whole entity (never past `end`).
std::size_t ReadEntity(const Tags& tags, std::size_t pos, std::size_t end, Entity& out);

// Splits a record's groups after its 0 group into the shared table-record
// parts: handle (5/105), owner (first 330), app data (102 groups), xdata.
// Everything else is returned in `rest`.
struct RecordParts {
    Handle handle = 0, owner = 0;
    Tags appData, xdata, rest;
};
RecordParts SplitRecord(const Tags& tags, std::size_t begin, std::size_t end);

} // namespace cad
