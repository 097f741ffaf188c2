// LIGHT: a light source of the drawing, kept as the DXF groups of AcDbLight, read and
// written through one table of its fields.
#include "EntityWriter.h"
#include "KindFields.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

constexpr Field kLight[] = {
    {Bits::BL, 90, 1},     // class version
    {Bits::Text, 1},       // name
    {Bits::BS, 70, 2},     // type: distant, point, spot
    {Bits::B, 290, 1},     // on
    {Bits::Color, 90},     // colour (before 2007 a DXF's second 90)
    {Bits::B, 291},        // plotted
    {Bits::BD, 40, 1},     // intensity
    {Bits::Point, 10},     // position
    {Bits::Point, 11},     // target
    {Bits::BS, 72},        // attenuation
    {Bits::B, 292},        // attenuation limits used
    {Bits::BD, 41, 1},     // attenuation start
    {Bits::BD, 42, 10},    // attenuation end
    {Bits::Angle, 50, 45}, // hotspot
    {Bits::Angle, 51, 50}, // falloff
    {Bits::B, 293, 1},     // casts shadows
    {Bits::BS, 73},        // shadow type
    {Bits::BS, 91, 256},   // shadow map size
    {Bits::RC, 280, 1},    // shadow map softness
};

} // namespace

void ReadLight(Streams& s, DwgObject& o, Version) {
    UnknownEntity u;
    u.dxfName = "LIGHT";
    u.tags.push_back(Tag(100, "AcDbLight"));
    ReadFields(s, kLight, o.handle, u.tags);
    o.entity.data = std::move(u);
}

bool EncodeLight(EntityJob& j, const cad::UnknownEntity& u) {
    const int type = j.ctx.classType ? j.ctx.classType("LIGHT") : 0;
    if (type < 500)
        return j.Fail("LIGHT");
    j.Begin(type);
    WriteFields(j, kLight, GroupValues(u.tags, "AcDbLight"));
    j.End();
    return true;
}

} // namespace cad::dwg
