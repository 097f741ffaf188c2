// Objects of dynamic blocks: the evaluation graph that orders a block's parameters and
// actions, grips and the expressions that place them, the block's representation data and
// the version mark that keeps its definition from being purged. The parameters and
// actions are not described: no DWG of the corpus holds one, and the independent reader's
// layout for them does not follow their DXF groups, so nothing shows how they are stored.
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

// What every parameter, grip and action is: an expression of the block's evaluation graph
// (FieldTable.h), then a named element of the block.
constexpr Field kExpr[] = {Marker("AcDbEvalExpr"), {Bits::Expr}};
constexpr Field kElement[] = {
    Include(kExpr), // the expression
    Marker("AcDbBlockElement"),
    F(Bits::TV, 300),  // name
    F(Bits::BL, 98),   // versions
    F(Bits::BL, 99),   //
    F(Bits::BL, 1071), // (0 in every corpus file)
};
constexpr Field kGrip[] = {
    Include(kElement),                        // the element
    Marker("AcDbBlockGrip"), F(Bits::BL, 91), // the expressions of its x and y
    F(Bits::BL, 92),                          //
    F(Bits::BD3, 1010),                       // location
    F(Bits::B, 280),                          // whether it is cycled through
    F(Bits::BL, 93),                          // cycling weight
};
// A linear grip's orientation, a vector of groups 140 141 142.
constexpr Field kLinearGrip[] = {Include(kGrip), Marker("AcDbBlockLinearGrip"), F(Bits::BD, 140),
                                 F(Bits::BD, 141), F(Bits::BD, 142)};
constexpr Field kVisibilityGrip[] = {Include(kGrip), Marker("AcDbBlockVisibilityGrip")};
// An expression that places a grip: its kind and its text.
constexpr Field kGripLocation[] = {Include(kExpr), Marker("AcDbBlockGripExpr"), F(Bits::BL, 91),
                                   F(Bits::TV, 300)};

// The mark names a block too, which a DXF does not give.
constexpr Field kPurgePreventer[] = {Marker("AcDbDynamicBlockPurgePreventer"), F(Bits::BS, 70),
                                     Unlisted(5)};

constexpr Field kRepresentation[] = {Marker("AcDbBlockRepresentationData"), F(Bits::BS, 70),
                                     Ref(340, 5)};

static_assert(WellFormed(kEvalGraph));
static_assert(WellFormed(kLinearGrip));
static_assert(WellFormed(kGripLocation));
static_assert(WellFormed(kPurgePreventer));
static_assert(WellFormed(kRepresentation));

constexpr FieldKind kKinds[] = {
    {"BLOCKLINEARGRIP", kLinearGrip, "AcDbBlockLinearGrip", 1153},
    {"BLOCKVISIBILITYGRIP", kVisibilityGrip, "AcDbBlockVisibilityGrip", 1153},
    {"BLOCKGRIPLOCATIONCOMPONENT", kGripLocation, "AcDbBlockGripExpr", 1153},
    {"ACAD_EVALUATION_GRAPH", kEvalGraph, "AcDbEvalGraph", 1153},
    {"ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION", kPurgePreventer, "AcDbDynamicBlockPurgePreventer",
     1153},
    {"ACDB_BLOCKREPRESENTATION_DATA", kRepresentation, "AcDbBlockRepresentationData", 1153},
};

} // namespace

std::span<const FieldKind> DynamicBlockKinds() {
    return kKinds;
}

} // namespace cad::dwg
