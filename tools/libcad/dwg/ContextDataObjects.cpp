// What an annotative object holds for one annotation scale: a leader's points at that
// scale. Confirmed by the independent reader only (no corpus DWG holds one).
#include "FieldKinds.h"

namespace cad::dwg {
namespace {

constexpr Field kLeaderContext[] = {
    Marker("AcDbObjectContextData"),
    F(Bits::BS, 70), // class version
    F(Bits::B, 290), // whether it is the default
    Marker("AcDbAnnotScaleObjectContextData"),
    Ref(340, 5),      // the scale
    Repeat(1, 70),    // the vertices
    F(Bits::BD3, 10), //
    F(Bits::BD3, 11), // x direction
    F(Bits::B, 290),  // (0 in the corpus file)
    F(Bits::BD3, 12), // insertion point offset
    F(Bits::BD3, 13), // end point projection
};
static_assert(WellFormed(kLeaderContext));

constexpr FieldKind kKinds[] = {
    {"ACDB_LEADEROBJECTCONTEXTDATA_CLASS", kLeaderContext, "AcDbLeaderObjectContextData", 1153},
};

} // namespace

std::span<const FieldKind> ContextDataKinds() {
    return kKinds;
}

} // namespace cad::dwg
