#pragma once
// Entities as an R11 file stores them: the mirror of ReadPre13Item.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Pre13HeaderVars.h"
#include "cad/Block.h"
#include "cad/Entity.h"

namespace cad::dwg {

// What the encoders need besides the entity: record indices by name, blocks included,
// and the text conversion to the drawing's code page.
struct Pre13WriteContext {
    const Pre13RecordNames& names;
    const std::vector<std::string>& blocks;
    std::function<std::string(std::string_view)> encode;
    // What cannot be stored of an entity that is written, by its name in the note.
    std::function<void(const std::string&)> leftOut;
    // With handles on: the handle a record carries, given its own (0: none), unique.
    std::function<Handle(Handle)> handle;
    bool paperSpace = false; // the records go to paper space
};

// Appends e to a list, with its attributes or vertices and their SEQEND; `address` is
// the stored address of the list's first byte (SEQEND points back at its sequence).
// Returns false, appending nothing, for a kind R11 cannot store.
bool WritePre13Entity(const Entity& e, const Pre13WriteContext& ctx, uint32_t address,
                      std::vector<uint8_t>& list);

// A block's name as the file stores it: anonymous blocks by their prefix ("*D" for
// "*D2"), which the reader completes with the table index.
std::string Pre13StoredBlockName(const Block& b);

// The BLOCK that opens a block definition, and the ENDBLK that closes it.
void WritePre13BlockStart(const Block& b, const Pre13WriteContext& ctx, std::vector<uint8_t>& list);
void WritePre13BlockEnd(const Block& b, const Pre13WriteContext& ctx, std::vector<uint8_t>& list);

} // namespace cad::dwg
