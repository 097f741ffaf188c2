// MULTILEADER from the DXF groups the model holds, the inverse of MLeaderEntities.cpp.
// The groups are read front to back in their DXF order; a group the source lacks (a
// version that does not keep it, a null handle a DXF leaves out) takes its default.
// Groups the sequence does not expect fail the entity rather than being dropped unseen.
#include <string_view>

#include "EntityWriter.h"
#include "GroupCursor.h"
#include "GroupValues.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

struct MLeaderJob {
    EntityJob& j;
    std::string failure; // why the entity cannot be written, when it cannot

    BitWriter& d() { return j.d(); }
    void Handle(uint64_t h) { j.w.Hd(5, j.ctx.Written(h) ? h : 0); }
    void Color(GroupCursor& c, int code, long long def) { j.w.CMC(ColorOfWord(c.I(code, def))); }
    void Finish(const GroupCursor& c) {
        if (!c.Done() && failure.empty())
            failure = "MULTILEADER (groups out of order)";
    }
    void Bs(GroupCursor& c, int code, int def = 0) { d().WriteBS(c.I(code, def)); }
    void Bl(GroupCursor& c, int code, int def = 0) { d().WriteBL(c.I(code, def)); }

    // Stored top first; a DXF lists the bottom attachment first.
    void TopBottom(GroupCursor& c) {
        int bottom = c.I(272, 9), top = c.I(273, 9);
        d().WriteBS(top);
        d().WriteBS(bottom);
    }

    void Line(GroupCursor c) {
        d().WriteBL(c.Count(10));
        while (c.At(10))
            d().WriteBD3(c.P(10));
        d().WriteBL(c.Count(90));
        while (c.At(90)) {
            d().WriteBL(c.I(90));
            d().WriteBL(c.Count(11, 90));
            while (c.At(11)) {
                d().WriteBD3(c.P(11));
                d().WriteBD3(c.P(12));
            }
        }
        Bl(c, 91);
        // The line's own properties; a DXF lists them only when one overrides the
        // entity's, so absent they take what overrides nothing.
        if (j.v() >= Version::R2010) {
            // Which of them override, when the source does not say: those it lists.
            int overrides = 0, bit = 1;
            for (int code : {170, 92, 340, 171, 40, 341}) {
                overrides |= c.Count(code) ? bit : 0;
                bit <<= 1;
            }
            Bs(c, 170, 1);
            Color(c, 92, 0xC1000000);
            Handle(c.H(340));
            Bl(c, 171, -2);
            d().WriteBD(c.D(40));
            Handle(c.H(341));
            Bl(c, 93, overrides);
        } else {
            for (int code : {170, 92, 340, 171, 40, 341, 93})
                c.S(code);
        }
        Finish(c);
    }

    void Root(GroupCursor c) {
        d().WriteB(c.B(290, true));
        d().WriteB(c.B(291, true));
        d().WriteBD3(c.P(10));
        d().WriteBD3(c.P(11, {1, 0, 0}));
        d().WriteBL(c.Count(12, 304));
        while (c.At(12)) {
            d().WriteBD3(c.P(12));
            d().WriteBD3(c.P(13));
        }
        Bl(c, 90);
        d().WriteBD(c.D(40));
        d().WriteBL(c.Count(304));
        while (c.AtBlock(304))
            Line(c.Block());
        if (j.v() >= Version::R2010)
            Bs(c, 271);
        else
            c.S(271);
        Finish(c);
    }

    void TextContent(GroupCursor& c) {
        j.w.TV(c.S(304));
        d().WriteBD3(c.P(11, {0, 0, 1}));
        Handle(c.H(340));
        d().WriteBD3(c.P(12));
        d().WriteBD3(c.P(13, {1, 0, 0}));
        d().WriteBD(c.D(42));
        d().WriteBD(c.D(43));
        d().WriteBD(c.D(44));
        d().WriteBD(c.D(45, 1));
        Bs(c, 170, 1);
        Color(c, 90, 0xC1000000);
        Bs(c, 171, 1);
        Bs(c, 172, 1);
        Color(c, 91, 0xC1000000);
        d().WriteBD(c.D(141));
        Bl(c, 92);
        for (int code : {291, 292})
            d().WriteB(c.B(code));
        Bs(c, 173);
        d().WriteB(c.B(293));
        d().WriteBD(c.D(142));
        d().WriteBD(c.D(143));
        d().WriteB(c.B(294));
        d().WriteBL(c.Count(144, 295));
        while (c.At(144))
            d().WriteBD(c.D(144));
        d().WriteB(c.B(295));
        d().WriteB(false); // word break: no DXF group
    }

    void BlockContent(GroupCursor& c) {
        Handle(c.H(341));
        d().WriteBD3(c.P(14, {0, 0, 1}));
        d().WriteBD3(c.P(15));
        d().WriteBD3(c.P(16, {1, 1, 1}));
        d().WriteBD(c.D(46));
        Color(c, 93, 0xC1000000);
        for (int i = 0; i < 16; ++i)
            d().WriteBD(c.D(47, i % 5 == 0 ? 1 : 0));
    }

    // The context data: the leader roots come first in the file, after the content in
    // the DXF, so they are written from a cursor of their own.
    void Context(GroupCursor c) {
        GroupCursor roots = c;
        while (!roots.Done() && !roots.AtBlock(302))
            roots.Next();
        d().WriteBL(roots.Count(302, 272));
        while (roots.AtBlock(302))
            Root(roots.Block());

        d().WriteBD(c.D(40, 1));
        d().WriteBD3(c.P(10));
        d().WriteBD(c.D(41, 4));
        d().WriteBD(c.D(140, 4));
        d().WriteBD(c.D(145, 2));
        for (int code : {174, 175, 176, 177})
            Bs(c, code);
        const bool text = c.B(290);
        d().WriteB(text);
        if (text) {
            TextContent(c);
            c.I(296);
        } else {
            const bool block = c.B(296);
            d().WriteB(block);
            if (block)
                BlockContent(c);
        }
        d().WriteBD3(c.P(110));
        d().WriteBD3(c.P(111, {1, 0, 0}));
        d().WriteBD3(c.P(112, {0, 1, 0}));
        d().WriteB(c.B(297));
        while (c.AtBlock(302))
            c.Block();
        if (j.v() >= Version::R2010)
            TopBottom(c);
        else
            c.S(272), c.S(273);
        Finish(c);
    }

    void Entity(GroupCursor c) {
        const Version v = j.v();
        if (v >= Version::R2010)
            Bs(c, 270, 2);
        else
            c.S(270);
        if (!c.AtBlock(300)) {
            failure = "MULTILEADER (no context data)";
            return;
        }
        Context(c.Block());
        Handle(c.H(340));
        Bl(c, 90);
        Bs(c, 170, 1);
        Color(c, 91, 0xC1000000);
        Handle(c.H(341));
        Bl(c, 171, -2);
        d().WriteB(c.B(290, true));
        d().WriteB(c.B(291, true));
        d().WriteBD(c.D(41));
        Handle(c.H(342));
        d().WriteBD(c.D(42));
        Bs(c, 172, 1);
        Handle(c.H(343));
        Bs(c, 173, 1);
        Bs(c, 95, 1);
        Bs(c, 174, 1);
        Bs(c, 175);
        Color(c, 92, 0xC1000000);
        d().WriteB(c.B(292));
        Handle(c.H(344));
        Color(c, 93, 0xC1000000);
        d().WriteBD3(c.P(10, {1, 1, 1}));
        d().WriteBD(c.D(43));
        Bs(c, 176);
        d().WriteB(c.B(293));
        // Files of 2010 on keep no list of arrowheads.
        if (v < Version::R2010)
            d().WriteBL(c.Count(94, 330));
        while (c.At(94)) {
            const bool isDefault = c.B(94);
            const uint64_t arrow = c.H(345);
            if (v < Version::R2010) {
                d().WriteB(isDefault);
                Handle(arrow);
            }
        }
        d().WriteBL(c.Count(330, 294));
        while (c.At(330)) {
            Handle(c.H(330));
            j.w.TV(c.S(302));
            Bs(c, 177);
            d().WriteBD(c.D(44));
        }
        d().WriteB(c.B(294));
        Bs(c, 178);
        Bs(c, 179, 1);
        d().WriteBD(c.D(45, 1));
        if (v >= Version::R2010) {
            Bs(c, 271);
            TopBottom(c);
        } else {
            c.S(271), c.S(272), c.S(273);
        }
        if (v >= Version::R2013)
            d().WriteB(c.B(295));
        else
            c.S(295);
        Finish(c);
    }
};

} // namespace

bool EncodeMLeader(EntityJob& j, const cad::UnknownEntity& u) {
    const int type = j.ctx.classType ? j.ctx.classType("MULTILEADER") : 0;
    if (type < 500)
        return j.Fail("MULTILEADER");
    GroupValues groups(u.tags, "AcDbMLeader");
    j.Begin(type);
    MLeaderJob m{j};
    m.Entity(GroupCursor(groups.begin(), groups.end()));
    if (!m.failure.empty())
        return j.Fail(m.failure);
    j.End();
    return true;
}

} // namespace cad::dwg
