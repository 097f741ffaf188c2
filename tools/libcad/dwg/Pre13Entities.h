#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "Pre13Format.h"
#include "Pre13Layout.h"
#include "Pre13Tables.h"
#include "cad/Entity.h"

namespace cad::dwg {

// One record of an entity list as stored.
struct Pre13Item {
    int type = 0;           // type code without the erased bit
    bool erased = false;    // left in the list by an erase; not part of the drawing
    bool followers = false; // attributes or vertices follow, up to a SEQEND
    size_t size = 0;        // bytes of the record
    bool crcOk = true;      // R11: the record's CRC matches
    uint32_t jump = 0;      // JUMP: where the list goes on
    // A kind the reader does not decode, or fields it cannot read: the entity
    // stays an UnknownEntity of its DXF name, and this says why.
    std::string problem;
    Entity entity; // BLOCK: a Point at its base
};

struct Pre13Context {
    Pre13Version version;
    const Pre13Names& names;
    int codePage;
};

// The record at `pos`, which must end before `end`; throws DwgError when its
// size does not fit.
Pre13Item ReadPre13Item(std::span<const uint8_t> file, size_t pos, size_t end,
                        const Pre13Context& ctx);

} // namespace cad::dwg
