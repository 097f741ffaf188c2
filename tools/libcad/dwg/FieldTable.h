#pragma once
// Kinds whose stored data is a run of fields, described once as a table that the reader
// and the writer both walk: each field is one bit code and one group (an evaluation
// expression, listed in another order, is one field). Counts the file stores and a DXF
// leaves out are fields of their own; the writer derives them from the groups. A field may
// carry the default a DXF leaves out and its place in a DXF's order when that differs from
// the stored one.
#include <cstdint>
#include <span>

#include "BitReader.h"
#include "GroupValues.h"
#include "cad/Tag.h"

namespace cad::dwg {

class Streams;
class ObjectWriter;
struct EncodeContext;

enum class Bits : uint8_t {
    BL,
    BS,
    BD,
    B,
    RC,
    BD3, // groups code, code+10, code+20
    TV,
    H,      // a reference of type `ref` (2 soft owner, 3 hard owner, 4 soft, 5 hard pointer)
    Marker, // a 100 group, nothing stored
    Count,  // a BL count, then `span` fields repeated that many times; a group when code != 0
    Rest,   // `span` fields repeated while more than `ref` bits of the data are left
    Owned,  // a flag, then a reference: owned (360, hard owner) when set, else 330 (soft)
    Empty,  // a count (BL) or flag (B) of a part no file of the corpus has: only 0 is read
    Part,   // the fields of another table, shared by several kinds
    From,   // `span` fields there from class version `ref` on (the first group of the part)
    Name,   // a class name (group 1): a text before 2013, from 2013 a flag (0) and its number
            // in `names` (`span` of them)
    Expr,   // an evaluation expression: stored parent, versions, value, node id; listed node
            // id (90), versions (98 99), the value (1 70 140) when there is one
    Angle,  // BD in radians, degrees in DXF
    Normal, // BD3 defaulting to (0, 0, 1)
    Scale,  // BD3 defaulting to (1, 1, 1), groups code, code+1, code+2
    // An entity's CMC colour. From 2007 DXF gives it as index (63) and true colour (421),
    // before as one 32-bit word with the method in the high byte (group `code`).
    Color,
};

struct Field {
    Bits bits;
    int code = 0;
    int span = 0;
    int ref = 0;
    const char* marker = nullptr;
    Version since = Version::R13;
    const Field* part = nullptr;
    const char* const* names = nullptr;
    double def = 0;       // the value when a source does not give it (x, y, z alike)
    bool omitted = false; // a DXF leaves it out at its default
    int rank = 0;         // DXF order: fields of lower rank come first
};

// A value; one stored from `since` on is written 0 when a source does not give it.
constexpr Field F(Bits b, int code, Version since = Version::R13) {
    return {b, code, 0, 0, nullptr, since};
}
// A value of a flat table: its default, whether a DXF leaves it out at that default and its
// place in a DXF's order.
constexpr Field Value(Bits b, int code, double def = 0, bool omitted = false, int rank = 0) {
    return {b, code, 0, 0, nullptr, Version::R13, nullptr, nullptr, def, omitted, rank};
}
constexpr Field Ref(int code, int ref) {
    return {Bits::H, code, 0, ref};
}
// A reference a DXF does not list: skipped when read, written null.
constexpr Field Unlisted(int ref) {
    return {Bits::H, 0, 0, ref};
}
constexpr Field Marker(const char* subclass) {
    return {Bits::Marker, 100, 0, 0, subclass};
}
// `span` fields repeated: as many times as a stored count says (a group of `code` too
// when code != 0).
constexpr Field Repeat(int span, int code = 0) {
    return {Bits::Count, code, span};
}
// A count or flag (`stored` BL or B) that only files without the part it announces are
// described for.
constexpr Field None(int code, Bits stored = Bits::BL) {
    return {Bits::Empty, code, 0, int(stored)};
}
template <size_t N> constexpr Field Include(const Field (&table)[N]) {
    return {Bits::Part, 0, int(N), 0, nullptr, Version::R13, table};
}
// `span` fields stored from class version `version` on: the part's first group, after its
// subclass marker.
constexpr Field FromVersion(int version, int span) {
    return {Bits::From, 0, span, version};
}
template <size_t N> constexpr Field ClassName(const char* const (&names)[N]) {
    return {Bits::Name, 1, int(N), 0, nullptr, Version::R13, nullptr, names};
}
// `span` fields repeated up to the last `reserve` bits of the data.
constexpr Field RepeatToEnd(int span, int reserve) {
    return {Bits::Rest, 0, span, reserve};
}

// Whether an entry governs the `span` entries after it.
constexpr bool Governs(Bits b) {
    return b == Bits::Count || b == Bits::Rest || b == Bits::From;
}
// How many fields one entry of a table takes: a repetition or condition its own and those
// it governs.
constexpr size_t Width(std::span<const Field> t, size_t i) {
    size_t n = 1;
    if (Governs(t[i].bits))
        for (int k = 0; k < t[i].span && i + n < t.size(); ++k)
            n += Width(t, i + n);
    return n;
}
// Whether every entry governs only fields of the table (checked when a table is made).
constexpr bool WellFormed(std::span<const Field> t) {
    for (size_t i = 0; i < t.size(); ++i) {
        size_t n = 1;
        for (int k = 0; Governs(t[i].bits) && k < t[i].span; ++k) {
            if (i + n >= t.size())
                return false;
            n += Width(t, i + n);
        }
    }
    return true;
}

// The groups of the fields, read from the object's streams. Throws DwgError when the
// data ends first or holds more than the fields: a form the table does not describe.
void DecodeFields(std::span<const Field> table, Streams& s, uint64_t self, cad::Tags& out);

// Writes the groups from the first 100 marker on (up to extended data) as the table's
// fields; false when they do not follow it — a group missing, out of order or left over.
// Without a writer it only checks.
bool EncodeFields(std::span<const Field> table, const cad::Tags& tags, const EncodeContext& ctx,
                  ObjectWriter* w);

// A flat table (no parts, repetitions or conditions) read into groups in DXF order (by
// rank); the data may go on after the fields.
void ReadFields(std::span<const Field> table, Streams& s, uint64_t self, cad::Tags& out);

// A flat table written from the groups of `g`, each found by its code wherever it is (the
// n-th field of a code takes the n-th group of it), so that a source listing them in
// another order keeps them; what the source lacks takes its default.
void WriteFields(std::span<const Field> table, const GroupValues& g, const EncodeContext& ctx,
                 ObjectWriter& w);

} // namespace cad::dwg
