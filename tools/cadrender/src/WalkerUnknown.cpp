// Entities the model keeps raw but which still show: tables and the later
// dimension kinds through their anonymous blocks, multileaders from their
// context data; modeler bodies by their edges; proxies from their graphics
// (WalkerProxy.cpp), helices (WalkerHelix.cpp).
#include "Walker.h"
#include "acis/ModelerData.h"
#include "acis/Wireframe.h"
#include <algorithm>
#include <cadrender/Renderer.h>
#include <cmath>

namespace cadrender {

namespace {
void SetCoord(cad::Vec3& v, int code, int base, double x) {
    if (code == base)
        v.x = x;
    else if (code == base + 10)
        v.y = x;
    else if (code == base + 20)
        v.z = x;
}

// The parts of a MULTILEADER that show: leader lines, landings and the text.
struct MLeaderData {
    struct Leader {
        cad::Vec3 connection, direction{1, 0, 0};
        double dogleg = 0;
        std::vector<std::vector<cad::Vec3>> lines;
    };
    std::vector<Leader> leaders;
    std::string text;
    cad::Vec3 textAt, textDirection{1, 0, 0};
    double textHeight = 0, arrowSize = 0, landingGap = 0;
    int attachment = 1;
    bool hasText = false, hasDogleg = true, spline = false, textFrame = false;
};

MLeaderData ParseMLeader(const cad::Tags& tags) {
    MLeaderData m;
    enum { Top, Context, InLeader, InLine } state = Top;
    bool sawHeight = false;
    for (const auto& t : tags) {
        const int c = t.code;
        if (c == 300) {
            state = Context;
            continue;
        }
        if (c == 301) {
            state = Top;
            continue;
        }
        if (c == 302) {
            state = InLeader;
            m.leaders.emplace_back();
            continue;
        }
        if (c == 303) {
            state = Context;
            continue;
        }
        if (c == 304 && t.value == "LEADER_LINE{") {
            state = InLine;
            if (m.leaders.empty())
                m.leaders.emplace_back();
            m.leaders.back().lines.emplace_back();
            continue;
        }
        if (c == 305) {
            state = InLeader;
            continue;
        }
        double x = t.AsDouble();
        switch (state) {
        case Context:
            if (c == 304) {
                m.text = t.value;
                m.hasText = true;
            } else if (c == 41 && !sawHeight) {
                m.textHeight = x;
                sawHeight = true;
            } else if (c == 140)
                m.arrowSize = x;
            else if (c == 145)
                m.landingGap = x;
            else if (c == 12 || c == 22 || c == 32)
                SetCoord(m.textAt, c, 12, x);
            else if (c == 13 || c == 23 || c == 33)
                SetCoord(m.textDirection, c, 13, x);
            else if (c == 171)
                m.attachment = int(t.AsInt());
            break;
        case InLeader:
            if (c == 10 || c == 20 || c == 30)
                SetCoord(m.leaders.back().connection, c, 10, x);
            else if (c == 11 || c == 21 || c == 31)
                SetCoord(m.leaders.back().direction, c, 11, x);
            else if (c == 40)
                m.leaders.back().dogleg = x;
            break;
        case InLine:
            if (c == 10)
                m.leaders.back().lines.back().push_back({x, 0, 0});
            else if ((c == 20 || c == 30) && !m.leaders.back().lines.back().empty())
                SetCoord(m.leaders.back().lines.back().back(), c, 10, x);
            break;
        case Top:
            if (c == 291)
                m.hasDogleg = t.AsInt() != 0;
            else if (c == 170)
                m.spline = t.AsInt() == 2;
            else if (c == 292)
                m.textFrame = t.AsInt() != 0;
            break;
        }
    }
    return m;
}
} // namespace

bool DrawsRawEntity(const cad::UnknownEntity& u) {
    static constexpr std::string_view kShown[] = {"MULTILEADER", "MLEADER", "ACAD_TABLE",
                                                  "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
                                                  "ACAD_PROXY_ENTITY", "HELIX"};
    const std::string kind = Upper(u.dxfName);
    if (cad::acis::IsModelerKind(kind))
        return !cad::acis::EdgesOf(u).edges.empty();
    return !u.tags.empty() && std::ranges::find(kShown, kind) != std::end(kShown);
}

void Walker::DrawUnknown(const cad::UnknownEntity& u, const cad::Entity& e, const Props& p,
                         const Context& ctx) {
    if (!DrawsRawEntity(u))
        return;
    std::string kind = Upper(u.dxfName);
    if (cad::acis::IsModelerKind(kind)) {
        DrawBodyEdges(e, p, ctx);
        return;
    }
    if (kind == "MULTILEADER" || kind == "MLEADER") {
        DrawMLeader(u, e, p, ctx);
        return;
    }
    if (kind == "ACAD_PROXY_ENTITY") {
        DrawProxy(u, p, ctx);
        return;
    }
    if (kind == "HELIX") {
        DrawHelix(u, e, p, ctx);
        return;
    }
    bool table = kind == "ACAD_TABLE";
    // A table is a block reference at its insertion point along its direction;
    // the dimension kinds carry their block in drawing coordinates.
    cad::Insert ins;
    cad::Vec3 dir{1, 0, 0};
    bool haveDir = false;
    for (const auto& t : u.tags) {
        if (t.code == 2 && ins.blockName.empty())
            ins.blockName = t.value;
        if (table) {
            SetCoord(ins.insert, t.code, 10, t.AsDouble());
            SetCoord(dir, t.code, 11, t.AsDouble());
            haveDir = haveDir || t.code == 11;
            // Its block-reference part: scale and, where no direction is given, rotation.
            if (t.code == 41)
                ins.scale.x = t.AsDouble();
            if (t.code == 42)
                ins.scale.y = t.AsDouble();
            if (t.code == 43)
                ins.scale.z = t.AsDouble();
            if (t.code == 50)
                ins.rotation = t.AsDouble();
        }
    }
    if (ins.blockName.empty() || !m_blocks.count(Upper(ins.blockName)))
        return;
    if (table) {
        if (haveDir)
            ins.rotation = std::atan2(dir.y, dir.x) * 180 / kPi;
        DrawInsert(e, ins, p, ctx);
    } else {
        DrawBlockAsIs(ins.blockName, e, p, ctx);
    }
}

void Walker::DrawMLeader(const cad::UnknownEntity& u, const cad::Entity& e, const Props& p,
                         const Context& ctx) {
    MLeaderData m = ParseMLeader(u.tags);
    const Xform& xf = ctx.xf;
    for (const auto& leader : m.leaders) {
        cad::Vec3 land = leader.connection;
        for (const auto& line : leader.lines) {
            if (line.empty())
                continue;
            std::vector<cad::Vec3> pts = line;
            pts.push_back(land);
            cad::Leader l;
            l.vertices = pts;
            l.pathType = m.spline ? 1 : 0;
            l.arrowhead = m.arrowSize > 0 ? 1 : 0;
            DrawLeaderPath(l, p, xf, m.arrowSize);
        }
        if (m.hasDogleg && leader.dogleg > 0 && std::isfinite(leader.dogleg)) {
            cad::Vec3 d = cad::Unit(leader.direction);
            Path path;
            path.MoveTo(xf.Plan(land));
            path.LineTo(xf.Plan({land.x + d.x * leader.dogleg, land.y + d.y * leader.dogleg,
                                 land.z + d.z * leader.dogleg}));
            Emit(path, p, xf);
        }
    }
    if (m.hasText && !m.text.empty() && m.textHeight > 0) {
        cad::MText t;
        t.value = m.text;
        t.insert = m.textAt;
        t.xAxis = m.textDirection;
        t.hasXAxis = true;
        t.height = m.textHeight;
        // The stored width is that of the laid-out text: wrapping at it again
        // would break lines our faces set slightly wider.
        t.attachment = m.attachment;
        const double gap = std::isfinite(m.landingGap) ? std::max(m.landingGap, 0.0) : 0;
        const std::array<Vec2, 4> frame = DrawMText(t, p, ctx, e, gap);
        if (m.textFrame) {
            Path path;
            path.Polyline({frame.begin(), frame.end()}, true);
            Emit(path, p, ctx.xf);
        }
    }
}

} // namespace cadrender
