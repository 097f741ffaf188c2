// Visual styles, materials, the sun and the other style objects as tables of fields.
#include "StyleObjects.h"

#include <vector>

#include "FieldTable.h"
#include "ObjectWriter.h"

namespace cad::dwg {
namespace {

void Append(std::vector<Field>& f, const std::vector<Field>& more) {
    f.insert(f.end(), more.begin(), more.end());
}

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

// A material, each map with its blend factor, mapper (projection, tiling, auto transform,
// matrix) and source: 1 a file, named after it; a procedural map (2) is not decoded (no
// file shows one).
// A DXF leaves out what has its default (the mapper's as every corpus file stores them).
Field M(Bits b, int group, const char* def, bool omit = true, Version since = R2000) {
    return {b, group, since, Last, def, omit};
}
Field Source(int group, bool omit = false) {
    Field f = M(Bits::RC, group, "0", omit);
    f.refuse = 2;
    return f;
}
Field FileName(int group, int source) {
    Field f = M(Bits::TV, group, "");
    f.onlyIf = source;
    return f;
}
Field ColorValue(int group, int method) {
    Field f = M(Bits::BL, group, "0", false);
    f.onlyIf = method;
    return f;
}
// A map: blend factor, mapper (projection, tiling, auto transform, matrix), source and the
// file named when the source is one.
std::vector<Field> Map(int blend, int projection, int tiling, int autoTransform, int matrix,
                       int source, int file, bool omitSource = false) {
    return {M(Bits::BD, blend, "1"),      M(Bits::RC, projection, "2"),
            M(Bits::RC, tiling, "1"),     M(Bits::RC, autoTransform, "1"),
            M(Bits::Matrix, matrix, "0"), Source(source, omitSource),
            FileName(file, source)};
}
std::vector<Field> MaterialFields() {
    std::vector<Field> f = {
        M(Bits::TV, 1, "", false), M(Bits::TV, 2, ""),
        // Ambient, diffuse colour: method, factor, the colour when the method overrides.
        M(Bits::RC, 70, "0"), M(Bits::BD, 40, "1"), ColorValue(90, 70), M(Bits::RC, 71, "0"),
        M(Bits::BD, 41, "1"), ColorValue(91, 71)};
    Append(f, Map(42, 73, 74, 75, 43, 72, 3));
    // Specular colour and map, gloss.
    Append(f, {M(Bits::RC, 76, "0"), M(Bits::BD, 45, "1"), ColorValue(92, 76)});
    Append(f, Map(46, 78, 79, 170, 47, 77, 4));
    Append(f, {M(Bits::BD, 44, "0.5")});
    // Reflection, opacity (after its percentage), bump and refraction (after its index).
    Append(f, Map(48, 172, 173, 174, 49, 171, 6));
    Append(f, {M(Bits::BD, 140, "1")});
    Append(f, Map(141, 176, 177, 178, 142, 175, 7));
    Append(f, Map(143, 270, 271, 272, 144, 179, 8));
    Append(f, {M(Bits::BD, 145, "1")});
    Append(f, Map(146, 274, 275, 276, 147, 273, 9, true));
    // Translucence, self illumination, reflectivity, illumination model, channels, mode.
    Append(f, {M(Bits::BD, 148, "0", true, R2007), M(Bits::BD, 149, "0", true, R2007),
               M(Bits::BD, 468, "0", true, R2007), M(Bits::BL, 93, "0", true, R2007),
               M(Bits::BL, 94, "127", true, R2007), M(Bits::BL, 282, "0", true, R2007)});
    return f;
}
// A DXF gives each map's source before its mapper, the gloss before the specular colour.
const int kMaterialOrder[] = {1,   2,   70,  40,  90,  71,  41,  91,  42,  72,  73,  74,  75,  43,
                              44,  76,  45,  92,  46,  77,  78,  79,  170, 47,  48,  171, 172, 173,
                              174, 49,  140, 141, 175, 176, 177, 178, 142, 143, 179, 270, 271, 272,
                              144, 145, 146, 273, 274, 275, 276, 147, 148, 149, 468, 93,  94,  282};

// A detail view style: the model documentation style it is (name, from 2018 its display
// name and flags), then the identifier, arrow, boundary, view label, connection line and
// border, each after its 71 section number. A 2000 DXF gives no colours; the decoder
// gives those the file holds all the same (two in a row could not be told apart).
Field V(Bits b, int group, Version since = R2000) {
    return {b, group, since, Last, b == Bits::TV ? "" : "0"};
}
Field Marker(int group, const char* value) {
    return {Bits::Const, group, R2000, Last, value};
}
std::vector<Field> ViewColor() {
    return {{Bits::CMC, 62, R2000, Last, "256"}};
}
// The model documentation style a view style is (name, from 2018 its display name and
// flags), then its own subclass, flags and the first section's identifier style.
std::vector<Field> ViewStyleHead(const char* subclass) {
    return {V(Bits::BS, 70),
            V(Bits::TV, 3),
            V(Bits::B, 290),
            V(Bits::TV, 300, Version::R2018),
            V(Bits::BL, 90, Version::R2018),
            Marker(100, subclass),
            V(Bits::BS, 70),
            Marker(71, "0"),
            V(Bits::BL, 90),
            Marker(71, "1"),
            V(Bits::H, 340)};
}
Field Late(Field f) {
    f.late = true;
    return f;
}
std::vector<Field> DetailViewStyleFields() {
    std::vector<Field> f = ViewStyleHead("AcDbDetailViewStyle");
    Append(f, ViewColor());
    // The identifier's excluded characters, offset and placement come after the arrow.
    Append(f, {V(Bits::BD, 40), Late(V(Bits::TV, 300)), Late(V(Bits::BD, 40)),
               Late(V(Bits::RC, 280)), V(Bits::H, 340)});
    Append(f, ViewColor());
    Append(f, {V(Bits::BD, 40), Marker(71, "2"), V(Bits::H, 340), V(Bits::BL, 90)});
    Append(f, ViewColor());
    Append(f, {Marker(71, "3"), V(Bits::H, 340)});
    Append(f, ViewColor());
    Append(f, {V(Bits::BD, 40), V(Bits::BL, 90), V(Bits::BD, 40), V(Bits::BL, 90), V(Bits::TV, 300),
               Marker(71, "4"), V(Bits::H, 340), V(Bits::BL, 90)});
    Append(f, ViewColor());
    Append(f, {V(Bits::H, 340), V(Bits::BL, 90)});
    Append(f, ViewColor());
    Append(f, {V(Bits::RC, 280)});
    return f;
}

// A section view style: as a detail view style, with two arrows, the cutting plane and
// bend lines, the view label and the hatch with its angles. The identifier's and arrow's
// positions and the end line's overshoot are stored last, a DXF gives them in their
// sections.
std::vector<Field> SectionViewStyleFields() {
    std::vector<Field> f = ViewStyleHead("AcDbSectionViewStyle");
    Append(f, ViewColor());
    Append(f, {V(Bits::BD, 40), V(Bits::H, 340), V(Bits::H, 340)});
    Append(f, ViewColor());
    Append(f, {V(Bits::BD, 40), V(Bits::TV, 300), V(Bits::BD, 40)});
    const int extension = int(f.size()) - 1;
    Append(f, {Marker(71, "2"), V(Bits::H, 340), V(Bits::BL, 90)});
    Append(f, ViewColor());
    Append(f, {V(Bits::H, 340), V(Bits::BL, 90)});
    Append(f, ViewColor());
    Append(f, {V(Bits::BD, 40)});
    const int bend = int(f.size()) - 1;
    Append(f, {V(Bits::BD, 40), Marker(71, "3"), V(Bits::H, 340)});
    Append(f, ViewColor());
    Append(f, {V(Bits::BD, 40), V(Bits::BL, 90), V(Bits::BD, 40), V(Bits::BL, 90), V(Bits::TV, 300),
               Marker(71, "4")});
    Append(f, ViewColor());
    Append(f, ViewColor());
    Append(f,
           {V(Bits::TV, 300), V(Bits::BD, 40), V(Bits::BL, 90), V(Bits::B, 290), V(Bits::B, 290)});
    // Identifier position and offset, arrow position: after the arrow's extension.
    for (Bits b : {Bits::BL, Bits::BD, Bits::BL}) {
        Field moved = V(b, b == Bits::BD ? 40 : 90);
        moved.after = f.back().after >= 0 ? int(f.size()) - 1 : extension;
        f.push_back(moved);
    }
    Field overshoot = V(Bits::BD, 40);
    overshoot.after = bend;
    f.push_back(overshoot);
    f.push_back({Bits::BDList, 90, R2000, Last}); // hatch angles
    return f;
}

// The clip boundary of a block reference: its points (two: the corners of a rectangle), the
// plane's normal, the boundary's origin, display and front and back clipping (each distance
// stored when its flag is 1), the inverse block transformation and the boundary's, 4 x 3
// each, column by column.
std::vector<Field> SpatialFilterFields() {
    Field front = V(Bits::BD, 40), back = V(Bits::BD, 41);
    front.onlyIf = 72;
    back.onlyIf = 73;
    return {Marker(100, "AcDbSpatialFilter"),
            {Bits::RD2List, 70, R2000, Last},
            {Bits::BD3, 210, R2000, Last},
            {Bits::BD3, 11, R2000, Last},
            V(Bits::BS, 71),
            V(Bits::BS, 72),
            front,
            V(Bits::BS, 73),
            back,
            {Bits::Reals12, 40, R2000, Last},
            {Bits::Reals12, 40, R2000, Last}};
}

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
        {"MATERIAL", "AcDbMaterial", R2000, MaterialFields(), kMaterialOrder},
        {"ACDBDETAILVIEWSTYLE", "AcDbModelDocViewStyle", R2000, DetailViewStyleFields()},
        {"ACDBSECTIONVIEWSTYLE", "AcDbModelDocViewStyle", R2000, SectionViewStyleFields()},
        {"SPATIAL_FILTER", "AcDbFilter", R2000, SpatialFilterFields()},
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
        if (in)
            out.push_back(t);
        in = in || (t.code == 100 && t.value == subclass);
    }
    return out;
}

bool ReadStyleObject(Streams& s, DwgObject& o, Version v) {
    const Kind* k = KindOf(o.dxfName);
    if (!k || v < k->since)
        return false;
    o.kind = DwgObject::Kind::OtherObject;
    Tags own;
    ReadVersioned(k->fields, s, o.handle, v, own);
    if (!k->order.empty() && v <= k->orderUntil)
        OrderAs(own, k->order);
    o.tags = {Tag(100, k->subclass)};
    o.tags.insert(o.tags.end(), own.begin(), own.end());
    o.decoded = true;
    return true;
}

bool CanWriteStyleObject(const cad::Object& o, Version v) {
    const Kind* k = KindOf(o.dxfName);
    if (!k || v < k->since)
        return false;
    const Tags own = OwnGroups(o.tags, k->subclass);
    return FieldsFit(k->fields, v, own) && (!k->fits || k->fits(own, v));
}

std::string StyleObjectPartsLeftOut(const cad::Object& o, Version v) {
    const Kind* k = KindOf(o.dxfName);
    if (!k)
        return {};
    std::string out;
    for (int code : GroupsNotStored(k->fields, v, OwnGroups(o.tags, k->subclass)))
        out += (out.empty() ? o.dxfName + " groups " : std::string(", ")) + std::to_string(code);
    return out;
}

void WriteStyleObject(ObjectWriter& w, const EncodeContext& ctx, const cad::Object& o) {
    const Kind* k = KindOf(o.dxfName);
    WriteVersioned(k->fields, OwnGroups(o.tags, k->subclass), ctx, w,
                   ctx.version <= k->orderUntil ? k->order : std::span<const int>{});
}

} // namespace cad::dwg
