#pragma once
// Kinds stored as a flat run of fields, described once as a table that the decoder
// (stored bits -> the DXF groups) and the encoder (groups -> bits) both walk.
#include <span>
#include <vector>

#include "DwgVersion.h"
#include "Streams.h"
#include "cad/Tag.h"

namespace cad::dwg {
class ObjectWriter;
struct EncodeContext;
} // namespace cad::dwg

// Apart from the associative kinds' field tables (FieldTable.h) until the two are one.
namespace cad::dwg::style {

enum class Bits {
    B,
    BS,
    BL,
    BLReal, // a BL a DXF gives as a real
    BD,
    RC,
    TV,
    CMC,     // the colour as its index group, a true colour adding the group 420 (or code+358)
    Matrix,  // 16 BD, each a group of the code; omitted (with `omit`) when the identity
    BDList,  // a BL count (the group) and as many BD, each a group 40
    Reals12, // 12 BD, each a group of the code
    BD3,     // a point: groups code, code+10, code+20
    RD2List, // a BS count (the group) and as many RD points, groups 10 and 20
    Const,   // not stored: the value a DXF gives
    H,       // a soft pointer; null handles are left out
    HHard,   // a hard pointer; null handles are left out
};

struct Field {
    Bits bits;
    int group;
    Version since = Version::R13;
    Version until = Version::R2018;
    // The value a DXF gives for Const, the encoder's default otherwise; with `omit` the
    // decoder leaves the group out when it has this value, as a DXF does.
    const char* value = "0";
    bool omit = false;
    int shift = 0;  // a BS a DXF gives as the stored value plus this
    int onlyIf = 0; // stored only when the last field of this group was 1
    // A stored value announcing data of a form not decoded: the object is kept undecoded,
    // and not written from groups holding it.
    int refuse = -1;
    // A DXF gives it after the fields that follow it, up to the next Const field.
    bool late = false;
    // A DXF gives it right after the field of this index in the table (an earlier one).
    int after = -1;

    bool In(Version v) const { return v >= since && v <= until; }
};

// The fields of version `v` read from `s` onto `out` in table order; `self` resolves
// relative handles.
void ReadFields(Streams& s, uint64_t self, Version v, std::span<const Field> fields, Tags& out);

// Whether no group holds a value the fields of version `v` refuse.
bool FieldsFit(std::span<const Field> fields, Version v, const Tags& groups);

// The codes of which `groups` hold more than the fields of version `v` store (true
// colours, which older files keep as their nearest index, aside), each once, in order.
std::vector<int> GroupsNotStored(std::span<const Field> fields, Version v, const Tags& groups);

// Reorders `t` (stable) so that its codes come in the order `codes` lists them; a code
// not listed stays after the group before it.
void OrderAs(Tags& t, std::span<const int> codes);

// The fields of the context's version written from `groups` (a kind's own part, in the
// order a DXF gives them: the fields' own, or by code as `order` lists them), each from
// its groups or with its default.
void WriteFields(ObjectWriter& w, const EncodeContext& ctx, std::span<const Field> fields,
                 const Tags& groups, std::span<const int> order = {});

} // namespace cad::dwg::style
