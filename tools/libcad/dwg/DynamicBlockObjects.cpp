// Objects of dynamic blocks: the evaluation graph that orders a block's parameters and
// actions, the block's representation data and the version mark that keeps its
// definition from being purged.
#include "FieldKinds.h"

namespace cad::dwg {
namespace {

// Nodes and then edges; a DXF gives neither count.
constexpr Field kEvalGraph[] = {
    Marker("AcDbEvalGraph"),
    F(Bits::BL, 96), // the first node id
    F(Bits::BL, 97), // its copy
    Repeat(8),       // nodes
    F(Bits::BL, 91), // id
    F(Bits::BL, 93), // flags
    F(Bits::BL, 95), // next id
    Ref(360, 3),     // the expression evaluated
    F(Bits::BL, 92), // four links
    F(Bits::BL, 92),
    F(Bits::BL, 92),
    F(Bits::BL, 92),
    Repeat(10),      // edges
    F(Bits::BL, 92), // id
    F(Bits::BL, 93), // flags
    F(Bits::BL, 94), // references
    F(Bits::BL, 91), // from node
    F(Bits::BL, 91), // to node
    F(Bits::BL, 92), // five links
    F(Bits::BL, 92),
    F(Bits::BL, 92),
    F(Bits::BL, 92),
    F(Bits::BL, 92),
};

// The mark names a block too, which a DXF does not give.
constexpr Field kPurgePreventer[] = {Marker("AcDbDynamicBlockPurgePreventer"), F(Bits::BS, 70),
                                     Unlisted(5)};

constexpr Field kRepresentation[] = {Marker("AcDbBlockRepresentationData"), F(Bits::BS, 70),
                                     Ref(340, 5)};

static_assert(WellFormed(kEvalGraph));
static_assert(WellFormed(kPurgePreventer));
static_assert(WellFormed(kRepresentation));

constexpr FieldKind kKinds[] = {
    {"ACAD_EVALUATION_GRAPH", kEvalGraph},
    {"ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", kPurgePreventer},
    {"ACDB_BLOCKREPRESENTATION_DATA", kRepresentation},
};

} // namespace

std::span<const FieldKind> DynamicBlockKinds() {
    return kKinds;
}

} // namespace cad::dwg
