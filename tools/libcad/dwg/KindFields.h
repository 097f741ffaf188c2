#pragma once
// Kinds kept as DXF groups whose data is a flat run of fields, described once as a table
// that the decoder and the encoder both walk: the bit code, the DXF group it becomes, the
// versions that store it, whether a DXF leaves it out at its default, and where in the
// DXF order it goes when that differs from the stored order.
#include <cstdint>
#include <span>

#include "DwgVersion.h"
#include "GroupValues.h"
#include "Streams.h"
#include "cad/Tag.h"

namespace cad::dwg {

struct EntityJob;

enum class Bits : uint8_t {
    B,
    RC,
    BS,
    BL,
    BD,
    Angle,  // BD in radians, degrees in DXF
    Point,  // 3BD, groups code, code+10, code+20
    Normal, // 3BD defaulting to (0, 0, 1)
    Scale,  // 3BD defaulting to (1, 1, 1), groups code, code+1, code+2
    Text,   // TV
    Handle, // a hard pointer in the handle stream
    // A CMC colour. From 2007 DXF gives it as index (63) and true colour (421), before
    // as one 32-bit word with the method in the high byte (group `code`).
    Color,
};

struct Field {
    Bits bits;
    int code;
    double def = 0;
    Version since = Version::R13; // the first version that stores it
    bool optional = false;        // a DXF leaves it out at its default
    int rank = 0;                 // DXF order: fields of lower rank come first
};

// The fields of `version` read into groups in DXF order.
void ReadFields(Streams& s, std::span<const Field> fields, uint64_t self, Tags& out);

// The fields written from the groups of `g`, each found by its code (the n-th field of a
// code takes the n-th group of it); what the source lacks takes its default.
void WriteFields(EntityJob& j, std::span<const Field> fields, const GroupValues& g);

} // namespace cad::dwg
