#pragma once
#include "cad/Entity.h"
#include <string>
#include <vector>

namespace cad {

// A block: its BLOCK_RECORD, the BLOCK/ENDBLK pair and its entities.
// Model space is the block "*Model_Space", the active layout "*Paper_Space",
// further layouts "*Paper_Space0", ...; the ENTITIES section is read into and
// written from the first two.
struct Block {
    std::string name;
    Handle recordHandle = 0; // BLOCK_RECORD
    Handle beginHandle = 0;  // BLOCK
    Handle endHandle = 0;    // ENDBLK
    std::string layer = "0";
    int flags =
        0; // 1 anonymous, 2 has attributes, 4 xref, 8 overlay, 16 xref-dependent, 32 resolved
    Vec3 base;
    std::string xrefPath, description;
    Handle layout = 0; // LAYOUT object of a layout block (340 of the record)
    int insertUnits = 0, explodable = 1, scalable = 0;
    Tags recordAppData, recordXdata, recordExtra; // BLOCK_RECORD leftovers, raw
    Tags beginExtra, endExtra;                    // BLOCK / ENDBLK leftovers (xdata...), raw
    std::vector<Entity> entities;

    bool IsModelSpace() const; // "*Model_Space" (any case)
    bool IsPaperSpace() const; // "*Paper_Space..." (any case)
    bool IsLayout() const { return IsModelSpace() || IsPaperSpace(); }
};

} // namespace cad
