// Objects of the associative framework: the network of actions, their dependencies and
// parameters, and the managers of persistent subentity ids.
#include "FieldKinds.h"

namespace cad::dwg {
namespace {

// Both managers are runs of 32-bit values up to their end (a DXF lists them as 90
// groups); the associative one ends in a flag.
constexpr Field kPersSubentManager[] = {Marker("AcDbPersSubentManager"), RepeatToEnd(1, 0),
                                        F(Bits::BL, 90)};
constexpr Field kAssocPersSubentManager[] = {Marker("AcDbAssocPersSubentManager"),
                                             RepeatToEnd(1, 1), F(Bits::BL, 90), F(Bits::B, 290)};

// What every action is; from version 2 it owns parameters and holds values (which no
// corpus file fills).
constexpr Field kAction[] = {
    Marker("AcDbAssocAction"),
    F(Bits::BS, 90),   // class version
    F(Bits::BL, 90),   // status
    Ref(330, 4),       // the network
    Ref(360, 3),       // the body
    F(Bits::BL, 90),   // its index
    F(Bits::BL, 90),   // the highest dependency index
    Repeat(1, 90),     // dependencies, owned or not
    {Bits::Owned},     // each: owned or not, and the reference
    FromVersion(2, 4), // from version 2:
    F(Bits::BS, 90),   // (0 in every corpus file)
    Repeat(1, 90),     // owned parameters
    Ref(360, 3),       // each
    F(Bits::BS, 90),   // (0 in every corpus file)
    None(90),          // values
};
// A network: its version, the index its next action gets, its actions, those it owns.
constexpr Field kNetwork[] = {
    Include(kAction), // a network is an action
    Marker("AcDbAssocNetwork"),
    F(Bits::BS, 90), // version
    F(Bits::BL, 90), // next action index
    Repeat(1, 90),   // actions
    {Bits::Owned},   // each: owned or not, and the reference
    Repeat(1, 90),   // owned actions
    Ref(330, 4),     // each
};

// A dependency: version, status, read / write / attached / delegating flags, order, the
// object depended on, (a name, which no corpus file gives), the previous dependency, node
// and body, and its index.
constexpr Field kDependency[] = {
    Marker("AcDbAssocDependency"),
    F(Bits::BS, 90),
    F(Bits::BL, 90),
    F(Bits::B, 290),
    F(Bits::B, 290),
    F(Bits::B, 290),
    F(Bits::B, 290),
    F(Bits::BL, 90),
    Ref(330, 4),
    None(290, Bits::B),
    Ref(330, 4),
    Ref(330, 4),
    Ref(360, 3),
    F(Bits::BL, 90),
};
// The classes of persistent subentity ids by the number files from 2013 store for them.
constexpr const char* kSubentIdClasses[] = {"", "", "",
                                            "", "", "AcDbAssocAsmBasedEntityPersSubentId"};
// A geometry dependency: version, enabled, the class of the subentity id it depends on and
// that id, and whether it depends on a compound object.
constexpr Field kGeomDependency[] = {
    Include(kDependency),
    Marker("AcDbAssocGeomDependency"),
    F(Bits::BS, 90),
    F(Bits::B, 290),
    ClassName(kSubentIdClasses),
    F(Bits::BL, 90),
    F(Bits::BL, 90),
    F(Bits::BL, 90),
    F(Bits::B, 290),
};

// Action parameters: version, (from 2013) a second number, name; a compound one owns
// parameters, a single dependency one refers to its dependency.
constexpr Field kActionParam[] = {Marker("AcDbAssocActionParam"), F(Bits::BS, 90),
                                  F(Bits::BL, 90, Version::R2013), F(Bits::TV, 1)};
constexpr Field kOsnapPointRefParam[] = {
    Include(kActionParam), Marker("AcDbAssocCompoundActionParam"),
    F(Bits::BS, 90),       F(Bits::BL, 90),
    Repeat(1, 90),         Ref(360, 3),
    F(Bits::BL, 90),       F(Bits::BL, 90),
    Ref(330, 4),           Marker("ACDBASSOCOSNAPPOINTREFACTIONPARAM"),
    F(Bits::BL, 90),       F(Bits::RC, 90),
    F(Bits::BD, 40),
};
constexpr Field kVertexParam[] = {
    Include(kActionParam), Marker("AcDbAssocSingleDependencyActionParam"), F(Bits::BL, 90),
    Ref(330, 4),           Marker("AcDbAssocVertexActionParam"),           F(Bits::BL, 90),
    F(Bits::BD3, 10),
};

static_assert(WellFormed(kPersSubentManager));
static_assert(WellFormed(kAssocPersSubentManager));
static_assert(WellFormed(kAction));
static_assert(WellFormed(kNetwork));
static_assert(WellFormed(kDependency));
static_assert(WellFormed(kGeomDependency));
static_assert(WellFormed(kActionParam));
static_assert(WellFormed(kOsnapPointRefParam));
static_assert(WellFormed(kVertexParam));

constexpr FieldKind kKinds[] = {
    {"ACDBPERSSUBENTMANAGER", kPersSubentManager, "AcDbPersSubentManager", 1024,
     "AcDbPersSubentManager"},
    {"ACDBASSOCPERSSUBENTMANAGER", kAssocPersSubentManager, "AcDbAssocPersSubentManager", 1024},
    {"ACDBASSOCACTION", kAction, "AcDbAssocAction", 1025},
    {"ACDBASSOCNETWORK", kNetwork, "AcDbAssocNetwork", 1025},
    {"ACDBASSOCDEPENDENCY", kDependency, "AcDbAssocDependency", 1025},
    {"ACDBASSOCGEOMDEPENDENCY", kGeomDependency, "AcDbAssocGeomDependency", 1025},
    {"ACDBASSOCOSNAPPOINTREFACTIONPARAM", kOsnapPointRefParam, "AcDbAssocOsnapPointRefActionParam",
     1025},
    {"ACDBASSOCVERTEXACTIONPARAM", kVertexParam, "AcDbAssocVertexActionParam", 1025},
};

} // namespace

std::span<const FieldKind> AssocKinds() {
    return kKinds;
}

} // namespace cad::dwg
