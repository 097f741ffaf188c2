#pragma once
// Kinds whose stored data is a run of fields, described once as a table that the reader
// and the writer both walk: each field is one bit code and one group (an evaluation
// expression, listed in another order, is one field). Counts the file stores and a DXF
// leaves out are fields of their own; the writer derives them from the groups. A field may
// carry the default a DXF leaves out and its place in a DXF's order when that differs from
// the stored one.
#include <cstdint>
#include <span>
#include <vector>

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
    // Of the versioned tables (ReadVersioned/WriteVersioned) only:
    BLReal,  // a BL a DXF gives as a real
    CMC,     // an object's colour: its index group, a true colour adding group 420 (code+358)
    Matrix,  // 16 BD, each a group of the code; omitted (with `omitted`) when the identity
    BDList,  // a BL count (the group) and as many BD, each a group 40
    Reals12, // 12 BD, each a group of the code
    RD2List, // a BS count (the group) and as many RD points, groups 10 and 20
    Const,   // not stored: the value a DXF gives
};

struct Field {
    Bits bits;
    int code = 0;
    Version since = Version::R13;
    Version until = Version::R2018; // the last version that stores it
    // The value a DXF gives for Const, the versioned writer's default otherwise.
    const char* value = "0";
    bool omitted = false; // a DXF leaves it out at its default
    int shift = 0;        // a BS a DXF gives as the stored value plus this
    int onlyIf = 0;       // stored only when the last field of this code was 1
    // A stored value announcing data of a form not decoded: the object is kept undecoded,
    // and not written from groups holding it.
    int refuse = -1;
    // A DXF gives it after the fields that follow it, up to the next Const field.
    bool late = false;
    // A DXF gives it right after the field of this index in the table (an earlier one).
    int after = -1;
    int span = 0;
    int ref = 0;
    const char* marker = nullptr;
    const Field* part = nullptr;
    const char* const* names = nullptr;
    double def = 0; // the value when a source does not give it (x, y, z alike)
    int rank = 0;   // DXF order: fields of lower rank come first

    constexpr bool In(Version v) const { return v >= since && v <= until; }
};

// A value; one stored from `since` on is written 0 when a source does not give it.
constexpr Field F(Bits b, int code, Version since = Version::R13) {
    return {.bits = b, .code = code, .since = since};
}
// A value of a flat table: its default, whether a DXF leaves it out at that default and its
// place in a DXF's order.
constexpr Field Value(Bits b, int code, double def = 0, bool omitted = false, int rank = 0) {
    return {.bits = b, .code = code, .omitted = omitted, .def = def, .rank = rank};
}
constexpr Field Ref(int code, int ref) {
    return {.bits = Bits::H, .code = code, .ref = ref};
}
// A reference a DXF does not list: skipped when read, written null.
constexpr Field Unlisted(int ref) {
    return {.bits = Bits::H, .ref = ref};
}
constexpr Field Marker(const char* subclass) {
    return {.bits = Bits::Marker, .code = 100, .marker = subclass};
}
// `span` fields repeated: as many times as a stored count says (a group of `code` too
// when code != 0).
constexpr Field Repeat(int span, int code = 0) {
    return {.bits = Bits::Count, .code = code, .span = span};
}
// A count or flag (`stored` BL or B) that only files without the part it announces are
// described for.
constexpr Field None(int code, Bits stored = Bits::BL) {
    return {.bits = Bits::Empty, .code = code, .ref = int(stored)};
}
template <size_t N> constexpr Field Include(const Field (&table)[N]) {
    return {.bits = Bits::Part, .span = int(N), .part = table};
}
// `span` fields stored from class version `version` on: the part's first group, after its
// subclass marker.
constexpr Field FromVersion(int version, int span) {
    return {.bits = Bits::From, .span = span, .ref = version};
}
template <size_t N> constexpr Field ClassName(const char* const (&names)[N]) {
    return {.bits = Bits::Name, .code = 1, .span = int(N), .names = names};
}
// `span` fields repeated up to the last `reserve` bits of the data.
constexpr Field RepeatToEnd(int span, int reserve) {
    return {.bits = Bits::Rest, .span = span, .ref = reserve};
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

// Versioned tables: each field stored in the versions from `since` to `until`, a DXF's order
// rebuilt from the `late` and `after` marks.

// The fields of version `v` read from `s` onto `out`; `self` resolves relative handles.
void ReadVersioned(std::span<const Field> fields, Streams& s, uint64_t self, Version v,
                   cad::Tags& out);

// Whether no group holds a value the fields of version `v` refuse.
bool FieldsFit(std::span<const Field> fields, Version v, const cad::Tags& groups);

// The codes of which `groups` hold more than the fields of version `v` store (true
// colours, which older files keep as their nearest index, aside), each once, in order.
std::vector<int> GroupsNotStored(std::span<const Field> fields, Version v, const cad::Tags& groups);

// Reorders `t` (stable) so that its codes come in the order `codes` lists them; a code
// not listed stays after the group before it.
void OrderAs(cad::Tags& t, std::span<const int> codes);

// The fields of the context's version written from `groups` (a kind's own part, in the
// order a DXF gives them: the fields' own, or by code as `order` lists them), each from
// its groups or with its default; a group not next is searched forward.
void WriteVersioned(std::span<const Field> fields, const cad::Tags& groups,
                    const EncodeContext& ctx, ObjectWriter& w, std::span<const int> order = {});

} // namespace cad::dwg
