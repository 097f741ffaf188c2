// The history of a solid's construction: its record (ACSH_HISTORY_CLASS), which owns the
// evaluation graph of the steps.
#include "FieldKinds.h"

namespace cad::dwg {
namespace {

constexpr Field kHistory[] = {
    Marker("AcDbShHistory"), F(Bits::BL, 90), F(Bits::BL, 91), Ref(360, 3),
    F(Bits::BL, 92),         F(Bits::B, 280), F(Bits::B, 281),
};

static_assert(WellFormed(kHistory));

constexpr FieldKind kKinds[] = {
    {"ACSH_HISTORY_CLASS", kHistory, "AcDbShHistory", 1153},
};

} // namespace

std::span<const FieldKind> SolidHistoryKinds() {
    return kKinds;
}

} // namespace cad::dwg
