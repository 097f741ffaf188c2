// Visual styles, materials, the sun and the other style objects as tables of fields.
#include "StyleObjects.h"

#include <vector>

#include "FieldTable.h"
#include "ObjectWriter.h"

namespace cad::dwg {
namespace {

constexpr Version R2000 = Version::R2000, R2004 = Version::R2004, R2007 = Version::R2007,
                  R2010 = Version::R2010, Last = Version::R2018;

Field Old(Bits b, int group, Version since = R2000) {
    return {b, group, since, R2007};
}

// The properties of a visual style from 2010: face, edge and display ones, then those
// 2013 added.
const Bits kProps[] = {
    Bits::BL,  Bits::BL,  Bits::BL,  Bits::BL, Bits::BD, Bits::BD,  Bits::CMC, Bits::BL, Bits::BL,
    Bits::CMC, Bits::CMC, Bits::BL,  Bits::BL, Bits::BD, Bits::BL,  Bits::CMC, Bits::BD, Bits::BL,
    Bits::BL,  Bits::BL,  Bits::CMC, Bits::BL, Bits::BL, Bits::BL,  Bits::B,   Bits::BL, Bits::BD,
    Bits::BL,  Bits::B,   Bits::B,   Bits::B,  Bits::B,  Bits::B,   Bits::B,   Bits::B,  Bits::B,
    Bits::B,   Bits::BL,  Bits::BD,  Bits::BD, Bits::BL, Bits::CMC, Bits::BL,  Bits::BL, Bits::CMC,
    Bits::B,   Bits::BL,  Bits::BL,  Bits::BL, Bits::B,  Bits::BL,  Bits::CMC, Bits::BD, Bits::BL,
    Bits::TV,  Bits::B,   Bits::BD,  Bits::BD,
};
static_assert(std::size(kProps) == 58);

int PropertyGroup(Bits b) {
    return b == Bits::BD ? 40 : b == Bits::CMC ? 62 : b == Bits::B ? 290 : b == Bits::TV ? 1 : 90;
}

// From 2010 every property is a value of its type (90, 40, 62, 290, 1) followed by a 176
// flag; what the property is follows from its place.
void Property(std::vector<Field>& f, Bits b, Version since) {
    f.push_back({b, PropertyGroup(b), since, Last});
    f.push_back({Bits::BS, 176, since, Last});
}

std::vector<Field> VisualStyleFields() {
    std::vector<Field> f = {
        {Bits::TV, 2, R2000, Last},
        {Bits::BL, 70, R2000, Last},
        // Before 2010: one field a group, stored in an order of their own.
        Old(Bits::BL, 71),
        Old(Bits::BL, 72),
        Old(Bits::BL, 73),
        Old(Bits::BD, 40),
        Old(Bits::BD, 41),
        Old(Bits::CMC, 63),
        Old(Bits::BL, 90),
        Old(Bits::BL, 74),
        Old(Bits::BL, 91),
        Old(Bits::CMC, 64),
        Old(Bits::CMC, 65),
        Old(Bits::BL, 75),
        Old(Bits::BD, 42),
        Old(Bits::BL, 92),
        Old(Bits::CMC, 66),
        Old(Bits::BD, 43),
        Old(Bits::BL, 76),
        Old(Bits::BL, 77),
        Old(Bits::BL, 78),
        Old(Bits::CMC, 67),
        Old(Bits::BL, 79),
        Old(Bits::RC, 170),
        Old(Bits::BL, 171),
        Old(Bits::B, 290),
        Old(Bits::BL, 174),
        Old(Bits::BL, 175),
        Old(Bits::BL, 93),
        Old(Bits::BLReal, 44),
        Old(Bits::BL, 173),
        // A DXF gives these two before 2007 stored the second.
        {Bits::Const, 62, R2000, R2007, "5"},
        {Bits::Const, 45, R2000, R2004, "0.0"},
        {Bits::BD, 45, R2007, R2007},
        Old(Bits::B, 291),
        // From 2010.
        // Every file stores one less than its DXF twin gives (2 for 3).
        {Bits::BS, 177, R2010, Last, "3", false, 1},
        {Bits::B, 291, R2010, Last},
        // The number of properties: 2010 stores the face, edge and display ones, 2013 adds
        // those a 2010 file keeps in its extension dictionary.
        {Bits::Const, 70, R2010, R2010, "28"},
        {Bits::Const, 70, Version::R2013, Last, "58"},
    };
    for (size_t i = 0; i < std::size(kProps); ++i)
        Property(f, kProps[i], i < 28 ? R2010 : Version::R2013);
    return f;
}

// The order of the groups in a DXF before 2010.
const int kVisualStyleOrder[] = {2,  70,  71,  72,  73,  90, 40, 41,  62,  63, 74, 91,
                                 64, 65,  75,  175, 42,  92, 66, 43,  76,  77, 78, 67,
                                 79, 170, 171, 290, 174, 93, 44, 173, 291, 45};

// The sun of a viewport: its light, date and shadows.
const std::vector<Field> kSun = {
    {Bits::BL, 90, R2000, Last},       {Bits::B, 290, R2000, Last},
    {Bits::CMC, 63, R2000, Last},      {Bits::BD, 40, R2000, Last},
    {Bits::B, 291, R2000, Last},       {Bits::BL, 91, R2000, Last},
    {Bits::BL, 92, R2000, Last},       {Bits::B, 292, R2000, Last},
    {Bits::BL, 70, R2000, Last},       {Bits::BS, 71, R2000, Last, "256"},
    {Bits::RC, 280, R2000, Last, "1"},
};

// Another version's form is not converted here (VisualStyleForms.cpp converts what it
// can beforehand): such a style is left out, named.
bool VisualStyleFits(const Tags& own, Version v) {
    return VisualStyleForm(own) == (v < R2010 ? 0 : v == R2010 ? 28 : 58);
}

struct Kind {
    const char* dxf;
    const char* subclass;
    Version since;
    std::vector<Field> fields;
    std::span<const int> order = {}; // the DXF order of the groups, when not the stored one
    Version orderUntil = Last;
    // Whether the groups are of the form version v stores (null: any).
    bool (*fits)(const Tags& own, Version v) = nullptr;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"VISUALSTYLE", "AcDbVisualStyle", R2000, VisualStyleFields(), kVisualStyleOrder, R2007,
         VisualStyleFits},
        {"SUN", "AcDbSun", R2000, kSun},
    };
    return kinds;
}

const Kind* KindOf(std::string_view dxf) {
    for (const Kind& k : Kinds())
        if (dxf == k.dxf)
            return &k;
    return nullptr;
}

} // namespace

int VisualStyleForm(const Tags& own) {
    long long props = -1;
    int seen70 = 0;
    for (const Tag& t : own)
        if (t.code == 70 && seen70++ == 1)
            props = t.AsInt();
    return seen70 == 1 ? 0 : props == 28 || props == 58 ? int(props) : -1;
}

int VisualStylePropertyGroup(size_t i) {
    return i < std::size(kProps) ? PropertyGroup(kProps[i]) : 0;
}

Tags OwnGroups(const Tags& tags, std::string_view subclass) {
    Tags out;
    bool in = false;
    for (const Tag& t : tags) {
        if (t.code >= 1000)
            break;
        if (t.code == 100) {
            in = t.value == subclass;
            continue;
        }
        if (in)
            out.push_back(t);
    }
    return out;
}

bool ReadStyleObject(Streams& s, DwgObject& o, Version v) {
    const Kind* k = KindOf(o.dxfName);
    if (!k || v < k->since)
        return false;
    o.kind = DwgObject::Kind::OtherObject;
    Tags own;
    ReadFields(s, o.handle, v, k->fields, own);
    if (!k->order.empty() && v <= k->orderUntil)
        OrderAs(own, k->order);
    o.tags = {Tag(100, k->subclass)};
    o.tags.insert(o.tags.end(), own.begin(), own.end());
    o.decoded = true;
    return true;
}

bool CanWriteStyleObject(const cad::Object& o, Version v) {
    const Kind* k = KindOf(o.dxfName);
    return k && v >= k->since && (!k->fits || k->fits(OwnGroups(o.tags, k->subclass), v));
}

void WriteStyleObject(ObjectWriter& w, const EncodeContext& ctx, const cad::Object& o) {
    const Kind* k = KindOf(o.dxfName);
    WriteFields(w, ctx, k->fields, OwnGroups(o.tags, k->subclass));
}

} // namespace cad::dwg
