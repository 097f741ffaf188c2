// LIGHT: a light source of the drawing, kept as the DXF groups of AcDbLight, read and
// written through one table of its fields.
#include "EntityWriter.h"
#include "FieldTable.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

constexpr Field kLight[] = {
    Value(Bits::BL, 90, 1),     // class version
    Value(Bits::TV, 1),         // name
    Value(Bits::BS, 70, 2),     // type: distant, point, spot
    Value(Bits::B, 290, 1),     // on
    Value(Bits::Color, 90),     // colour (before 2007 a DXF's second 90)
    Value(Bits::B, 291),        // plotted
    Value(Bits::BD, 40, 1),     // intensity
    Value(Bits::BD3, 10),       // position
    Value(Bits::BD3, 11),       // target
    Value(Bits::BS, 72),        // attenuation
    Value(Bits::B, 292),        // attenuation limits used
    Value(Bits::BD, 41, 1),     // attenuation start
    Value(Bits::BD, 42, 10),    // attenuation end
    Value(Bits::Angle, 50, 45), // hotspot
    Value(Bits::Angle, 51, 50), // falloff
    Value(Bits::B, 293, 1),     // casts shadows
    Value(Bits::BS, 73),        // shadow type
    Value(Bits::BS, 91, 256),   // shadow map size
    Value(Bits::RC, 280, 1),    // shadow map softness
};

} // namespace

void ReadLight(Streams& s, DwgObject& o, Version) {
    UnknownEntity u;
    u.dxfName = "LIGHT";
    u.tags.push_back(Tag(100, "AcDbLight"));
    ReadFields(kLight, s, o.handle, u.tags);
    o.entity.data = std::move(u);
}

bool EncodeLight(EntityJob& j, const cad::UnknownEntity& u) {
    const int type = j.ctx.classType ? j.ctx.classType("LIGHT") : 0;
    if (type < 500)
        return j.Fail("LIGHT");
    j.Begin(type);
    WriteFields(kLight, GroupValues(u.tags, "AcDbLight"), j.ctx, j.w);
    j.End();
    return true;
}

} // namespace cad::dwg
