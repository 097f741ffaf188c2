// LIGHT: a light source of the drawing, kept as the DXF groups of AcDbLight.
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {

void ReadLight(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    UnknownEntity u;
    u.dxfName = "LIGHT";
    Tags& t = u.tags;
    t.push_back(Tag(100, "AcDbLight"));
    t.push_back(Tag(90, int(r.BL())));
    t.push_back(Tag(1, s.TV()));
    t.push_back(Tag(70, int(r.BS())));
    t.push_back(Tag(290, int(r.B())));
    // From 2007 a DXF gives the colour as index (63) and true colour (421);
    // earlier ones as the stored 32-bit value.
    int color = RawColor(s);
    if (v >= Version::R2007) {
        uint32_t c = uint32_t(color);
        if ((c >> 24) == 0xC2) {
            t.push_back(Tag(63, 256));
            t.push_back(Tag(421, int(c & 0xFFFFFF)));
        } else {
            t.push_back(Tag(63, (c >> 24) == 0xC1 ? 0 : (c >> 24) == 0xC3 ? int(c & 0xFF) : 256));
        }
    } else {
        t.push_back(Tag(90, color));
    }
    t.push_back(Tag(291, int(r.B())));
    t.push_back(Tag(40, r.BD()));
    PushPoint(t, 10, r.BD3());
    PushPoint(t, 11, r.BD3());
    t.push_back(Tag(72, int(r.BS())));
    t.push_back(Tag(292, int(r.B())));
    t.push_back(Tag(41, r.BD()));
    t.push_back(Tag(42, r.BD()));
    t.push_back(Tag(50, Deg(r.BD())));
    t.push_back(Tag(51, Deg(r.BD())));
    t.push_back(Tag(293, int(r.B())));
    t.push_back(Tag(73, int(r.BS())));
    t.push_back(Tag(91, int(r.BS())));
    t.push_back(Tag(280, int(r.RC())));
    o.entity.data = std::move(u);
}

} // namespace cad::dwg
