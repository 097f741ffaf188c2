// MULTILEADER and its style MLEADERSTYLE: decoded into the DXF groups a DXF
// file of the same drawing carries, in that file's order (which is not the
// stored order: the DXF lists the leader roots after the content).
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

// The top and bottom text attachments, stored in that order, listed the other way
// round in a DXF.
void PushTopBottom(Tags& t, BitReader& r) {
    int top = r.BS(), bottom = r.BS();
    t.push_back(Tag(272, bottom));
    t.push_back(Tag(273, top));
}

// The leader roots of the context data, each with its leader lines.
Tags ReadLeaderRoots(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags t;
    uint32_t roots = Count(r, uint32_t(r.BL()), 8);
    for (uint32_t i = 0; i < roots; ++i) {
        t.push_back(Tag(302, "LEADER{"));
        t.push_back(Tag(290, int(r.B())));
        t.push_back(Tag(291, int(r.B())));
        PushPoint(t, 10, r.BD3());
        PushPoint(t, 11, r.BD3());
        uint32_t breaks = Count(r, uint32_t(r.BL()), 12);
        for (uint32_t k = 0; k < breaks; ++k) {
            PushPoint(t, 12, r.BD3());
            PushPoint(t, 13, r.BD3());
        }
        t.push_back(Tag(90, int(r.BL())));
        t.push_back(Tag(40, r.BD()));
        uint32_t lines = Count(r, uint32_t(r.BL()), 8);
        for (uint32_t l = 0; l < lines; ++l) {
            t.push_back(Tag(304, "LEADER_LINE{"));
            uint32_t points = Count(r, uint32_t(r.BL()), 6);
            for (uint32_t p = 0; p < points; ++p)
                PushPoint(t, 10, r.BD3());
            uint32_t infos = Count(r, uint32_t(r.BL()), 4);
            for (uint32_t b = 0; b < infos; ++b) {
                t.push_back(Tag(90, int(r.BL())));
                uint32_t pairs = Count(r, uint32_t(r.BL()), 12);
                for (uint32_t q = 0; q < pairs; ++q) {
                    PushPoint(t, 11, r.BD3());
                    PushPoint(t, 12, r.BD3());
                }
            }
            t.push_back(Tag(91, int(r.BL())));
            if (v >= Version::R2010) {
                // The line's own properties; a DXF lists them only when one
                // of them overrides the entity's.
                Tags own;
                own.push_back(Tag(170, int(r.BS())));
                own.push_back(Tag(92, RawColor(s)));
                PushHandle(own, 340, s.Hd().Resolve(o.handle));
                own.push_back(Tag(171, int(r.BL())));
                own.push_back(Tag(40, r.BD()));
                PushHandle(own, 341, s.Hd().Resolve(o.handle));
                int overrides = int(r.BL());
                own.push_back(Tag(93, overrides));
                if (overrides != 0)
                    t.insert(t.end(), own.begin(), own.end());
            }
            t.push_back(Tag(305, "}"));
        }
        if (v >= Version::R2010)
            t.push_back(Tag(271, int(r.BS())));
        t.push_back(Tag(303, "}"));
    }
    return t;
}

void ReadTextContent(Streams& s, DwgObject& o, Tags& t) {
    BitReader& r = s.dat;
    t.push_back(Tag(304, s.TV()));
    PushPoint(t, 11, r.BD3());
    PushHandle(t, 340, s.Hd().Resolve(o.handle), true);
    PushPoint(t, 12, r.BD3());
    PushPoint(t, 13, r.BD3());
    for (int code : {42, 43, 44, 45})
        t.push_back(Tag(code, r.BD()));
    t.push_back(Tag(170, int(r.BS())));
    t.push_back(Tag(90, RawColor(s)));
    t.push_back(Tag(171, int(r.BS())));
    t.push_back(Tag(172, int(r.BS())));
    t.push_back(Tag(91, RawColor(s)));
    t.push_back(Tag(141, r.BD()));
    t.push_back(Tag(92, int(r.BL())));
    t.push_back(Tag(291, int(r.B())));
    t.push_back(Tag(292, int(r.B())));
    t.push_back(Tag(173, int(r.BS())));
    t.push_back(Tag(293, int(r.B())));
    t.push_back(Tag(142, r.BD()));
    t.push_back(Tag(143, r.BD()));
    t.push_back(Tag(294, int(r.B())));
    uint32_t columns = Count(r, uint32_t(r.BL()), 2);
    for (uint32_t i = 0; i < columns; ++i)
        t.push_back(Tag(144, r.BD()));
    t.push_back(Tag(295, int(r.B())));
    r.B();
}

void ReadBlockContent(Streams& s, DwgObject& o, Tags& t) {
    BitReader& r = s.dat;
    PushHandle(t, 341, s.Hd().Resolve(o.handle), true);
    PushPoint(t, 14, r.BD3());
    PushPoint(t, 15, r.BD3());
    PushPoint(t, 16, r.BD3());
    t.push_back(Tag(46, r.BD()));
    t.push_back(Tag(93, RawColor(s)));
    for (int i = 0; i < 16; ++i)
        t.push_back(Tag(47, r.BD()));
}

// The context data: content (text or block) and the leader roots.
Tags ReadContext(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags roots = ReadLeaderRoots(s, o, v);
    Tags t = {Tag(300, "CONTEXT_DATA{"), Tag(40, r.BD())};
    PushPoint(t, 10, r.BD3());
    for (int code : {41, 140, 145})
        t.push_back(Tag(code, r.BD()));
    for (int code : {174, 175, 176, 177})
        t.push_back(Tag(code, int(r.BS())));
    bool text = r.B();
    t.push_back(Tag(290, int(text)));
    if (text) {
        ReadTextContent(s, o, t);
        t.push_back(Tag(296, 0));
    } else {
        bool block = r.B();
        t.push_back(Tag(296, int(block)));
        if (block)
            ReadBlockContent(s, o, t);
    }
    PushPoint(t, 110, r.BD3());
    PushPoint(t, 111, r.BD3());
    PushPoint(t, 112, r.BD3());
    t.push_back(Tag(297, int(r.B())));
    t.insert(t.end(), roots.begin(), roots.end());
    if (v >= Version::R2010)
        PushTopBottom(t, r);
    t.push_back(Tag(301, "}"));
    return t;
}

} // namespace

void ReadMLeader(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    UnknownEntity u;
    u.dxfName = "MULTILEADER";
    Tags& t = u.tags;
    t.push_back(Tag(100, "AcDbMLeader"));
    if (v >= Version::R2010)
        t.push_back(Tag(270, int(r.BS())));
    Tags ctx = ReadContext(s, o, v);
    t.insert(t.end(), ctx.begin(), ctx.end());
    PushHandle(t, 340, s.Hd().Resolve(o.handle), true);
    t.push_back(Tag(90, int(r.BL())));
    t.push_back(Tag(170, int(r.BS())));
    t.push_back(Tag(91, RawColor(s)));
    PushHandle(t, 341, s.Hd().Resolve(o.handle), true);
    t.push_back(Tag(171, int(r.BL())));
    t.push_back(Tag(290, int(r.B())));
    t.push_back(Tag(291, int(r.B())));
    t.push_back(Tag(41, r.BD()));
    PushHandle(t, 342, s.Hd().Resolve(o.handle));
    t.push_back(Tag(42, r.BD()));
    t.push_back(Tag(172, int(r.BS())));
    PushHandle(t, 343, s.Hd().Resolve(o.handle), true);
    t.push_back(Tag(173, int(r.BS())));
    t.push_back(Tag(95, int(r.BS())));
    t.push_back(Tag(174, int(r.BS())));
    t.push_back(Tag(175, int(r.BS())));
    t.push_back(Tag(92, RawColor(s)));
    t.push_back(Tag(292, int(r.B())));
    PushHandle(t, 344, s.Hd().Resolve(o.handle));
    t.push_back(Tag(93, RawColor(s)));
    PushPoint(t, 10, r.BD3());
    t.push_back(Tag(43, r.BD()));
    t.push_back(Tag(176, int(r.BS())));
    t.push_back(Tag(293, int(r.B())));
    if (v < Version::R2010) { // later files keep no list of arrowheads
        uint32_t arrows = Count(r, uint32_t(r.BL()), 1);
        for (uint32_t i = 0; i < arrows; ++i) {
            t.push_back(Tag(94, int(r.B())));
            PushHandle(t, 345, s.Hd().Resolve(o.handle), true);
        }
    }
    uint32_t labels = Count(r, uint32_t(r.BL()), 4);
    for (uint32_t i = 0; i < labels; ++i) {
        PushHandle(t, 330, s.Hd().Resolve(o.handle), true);
        t.push_back(Tag(302, s.TV()));
        t.push_back(Tag(177, int(r.BS())));
        t.push_back(Tag(44, r.BD()));
    }
    t.push_back(Tag(294, int(r.B())));
    t.push_back(Tag(178, int(r.BS())));
    t.push_back(Tag(179, int(r.BS())));
    t.push_back(Tag(45, r.BD()));
    if (v >= Version::R2010) {
        t.push_back(Tag(271, int(r.BS())));
        PushTopBottom(t, r);
    }
    if (v >= Version::R2013)
        t.push_back(Tag(295, int(r.B())));
    o.entity.data = std::move(u);
}

void ReadMLeaderStyle(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    // Before 2010 the newer fields are there when the style says so in
    // extended data (ACAD_MLEADERVER), which every such file in the corpus has.
    const bool newFormat = v >= Version::R2010 || !o.eed.empty();
    Tags& t = o.tags;
    t = {Tag(100, "AcDbMLeaderStyle")};
    if (v >= Version::R2010)
        t.push_back(Tag(179, int(r.BS())));
    for (int code : {170, 171, 172})
        t.push_back(Tag(code, int(r.BS())));
    t.push_back(Tag(90, int(r.BL())));
    t.push_back(Tag(40, r.BD()));
    t.push_back(Tag(41, r.BD()));
    t.push_back(Tag(173, int(r.BS())));
    t.push_back(Tag(91, RawColor(s)));
    PushHandle(t, 340, s.Hd().Resolve(o.handle), true);
    t.push_back(Tag(92, int(r.BL())));
    t.push_back(Tag(290, int(r.B())));
    t.push_back(Tag(42, r.BD()));
    t.push_back(Tag(291, int(r.B())));
    t.push_back(Tag(43, r.BD()));
    t.push_back(Tag(3, s.TV()));
    PushHandle(t, 341, s.Hd().Resolve(o.handle));
    t.push_back(Tag(44, r.BD()));
    t.push_back(Tag(300, s.TV()));
    PushHandle(t, 342, s.Hd().Resolve(o.handle), true);
    t.push_back(Tag(174, int(r.BS())));
    t.push_back(Tag(178, int(r.BS())));
    if (newFormat)
        t.push_back(Tag(175, int(r.BS())));
    t.push_back(Tag(176, int(r.BS())));
    t.push_back(Tag(93, RawColor(s)));
    t.push_back(Tag(45, r.BD()));
    t.push_back(Tag(292, int(r.B())));
    if (newFormat)
        t.push_back(Tag(297, int(r.B())));
    t.push_back(Tag(46, r.BD()));
    PushHandle(t, 343, s.Hd().Resolve(o.handle));
    t.push_back(Tag(94, RawColor(s)));
    Point3 scale = r.BD3();
    t.push_back(Tag(47, scale.x));
    t.push_back(Tag(49, scale.y));
    t.push_back(Tag(140, scale.z));
    t.push_back(Tag(293, int(r.B())));
    t.push_back(Tag(141, r.BD()));
    t.push_back(Tag(294, int(r.B())));
    t.push_back(Tag(177, int(r.BS())));
    t.push_back(Tag(142, r.BD()));
    t.push_back(Tag(295, int(r.B())));
    t.push_back(Tag(296, int(r.B())));
    t.push_back(Tag(143, r.BD()));
    if (v >= Version::R2010) {
        t.push_back(Tag(271, int(r.BS())));
        PushTopBottom(t, r);
    }
    if (v >= Version::R2013)
        t.push_back(Tag(298, int(r.B())));
    o.decoded = true;
}

} // namespace cad::dwg
