#include "Explosions.h"

#include "DownConvert.h"
#include "ProxyExplosion.h"
#include "acis/SatText.h"
#include "acis/Wireframe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace cad {

namespace {

constexpr double kDegPerRad = 57.29577951308232;

Entity Part(const Entity& like, EntityData data, bool first) {
    Entity e = WithPropertiesOf(like, first);
    e.data = std::move(data);
    return e;
}

void Add(std::vector<Entity>& out, const Entity& like, EntityData data) {
    out.push_back(Part(like, std::move(data), out.empty()));
}

// Points of groups c, c+10, c+20 as they come: a point starts at its x.
void TakePoint(std::vector<Vec3>& pts, const Tag& t, int code) {
    if (t.code == code)
        pts.push_back({t.AsDouble(), 0, 0});
    else if (!pts.empty() && t.code == code + 10)
        pts.back().y = t.AsDouble();
    else if (!pts.empty() && t.code == code + 20)
        pts.back().z = t.AsDouble();
}
bool SetPoint(Vec3& p, const Tag& t, int code) {
    if (t.code == code)
        p.x = t.AsDouble();
    else if (t.code == code + 10)
        p.y = t.AsDouble();
    else if (t.code == code + 20)
        p.z = t.AsDouble();
    else
        return false;
    return true;
}

Handle HandleValue(const Tag& t) {
    return Handle(std::strtoull(t.value.c_str(), nullptr, 16));
}

// A colour of 32-bit DXF groups (method in the high byte); ByBlock takes the
// colour of the entity taken apart, whose parts no longer sit in a block.
Color FromRaw(long long raw, const Color& byBlock) {
    uint32_t v = uint32_t(raw);
    switch (v >> 24) {
    case 0xC0:
        return Color::Index(Color::ByLayer);
    case 0xC2: {
        Color c;
        c.rgb = int32_t(v & 0xFFFFFF);
        c.index = NearestAci(c.rgb);
        return c;
    }
    case 0xC3:
        return Color::Index(int(v & 0xFF));
    default:
        return byBlock;
    }
}

// ---- MULTILEADER: leader lines, arrowheads, and its text or block ----

struct LeaderLine {
    std::vector<Vec3> points;
    Vec3 connection, direction{1, 0, 0};
    double landing = 0;
};

struct MLeaderContent {
    std::vector<LeaderLine> lines;
    double arrowSize = 0, textHeight = 1;
    bool hasText = false, hasBlock = false;
    std::string text;
    Handle textStyle = 0, block = 0;
    Vec3 textLocation, textDirection{1, 0, 0};
    double textWidth = 0, landingGap = 0, lineSpacing = 1;
    int textAlignment = 1;
    bool textFrame = false;
    long long textColor = 0xC0000000LL, blockColor = 0xC1000000LL;
    Vec3 blockLocation, blockScale{1, 1, 1};
    double blockRotation = 0;
    int leaderType = 1;
    long long leaderColor = 0xC1000000LL;
    bool dogleg = true, arrowBlock = false;
};

MLeaderContent ReadMLeaderGroups(const Tags& tags) {
    MLeaderContent m;
    enum { Entity, Context, Root, Line } where = Entity;
    for (const Tag& t : tags) {
        if (t.code == 300 && t.value == "CONTEXT_DATA{") {
            where = Context;
            continue;
        }
        if (where == Context && t.code == 302 && t.value == "LEADER{") {
            where = Root;
            m.lines.push_back({});
            continue;
        }
        if (where == Root && t.code == 304 && t.value == "LEADER_LINE{") {
            where = Line;
            // A root with several lines repeats its connection for each.
            if (!m.lines.back().points.empty()) {
                LeaderLine next = m.lines.back();
                next.points.clear();
                m.lines.push_back(next);
            }
            continue;
        }
        if ((where == Line && t.code == 305) || (where == Root && t.code == 303) ||
            (where == Context && t.code == 301)) {
            where = where == Line ? Root : where == Root ? Context : Entity;
            continue;
        }
        switch (where) {
        case Line:
            TakePoint(m.lines.back().points, t, 10);
            break;
        case Root: {
            LeaderLine& l = m.lines.back();
            if (!SetPoint(l.connection, t, 10) && !SetPoint(l.direction, t, 11) && t.code == 40)
                l.landing = t.AsDouble();
            break;
        }
        case Context:
            if (SetPoint(m.textLocation, t, 12) || SetPoint(m.textDirection, t, 13) ||
                SetPoint(m.blockLocation, t, 15) || SetPoint(m.blockScale, t, 16))
                break;
            switch (t.code) {
            case 41:
                m.textHeight = t.AsDouble();
                break;
            case 140:
                m.arrowSize = t.AsDouble();
                break;
            case 290:
                m.hasText = t.AsInt() != 0;
                break;
            case 304:
                m.text = t.value;
                break;
            case 340:
                m.textStyle = HandleValue(t);
                break;
            case 43:
                m.textWidth = t.AsDouble();
                break;
            case 45:
                m.lineSpacing = t.AsDouble();
                break;
            case 145:
                m.landingGap = t.AsDouble();
                break;
            case 171:
                m.textAlignment = int(t.AsInt());
                break;
            case 90:
                m.textColor = t.AsInt();
                break;
            case 296:
                m.hasBlock = t.AsInt() != 0;
                break;
            case 341:
                m.block = HandleValue(t);
                break;
            case 46:
                m.blockRotation = t.AsDouble();
                break;
            case 93:
                m.blockColor = t.AsInt();
                break;
            default:
                break;
            }
            break;
        case Entity:
            if (t.code == 170)
                m.leaderType = int(t.AsInt());
            else if (t.code == 91)
                m.leaderColor = t.AsInt();
            else if (t.code == 291)
                m.dogleg = t.AsInt() != 0;
            else if (t.code == 342)
                m.arrowBlock = true;
            else if (t.code == 292)
                m.textFrame = t.AsInt() != 0;
            break;
        }
    }
    return m;
}

Entity Polyline2D(const Entity& like, const std::vector<Vec3>& pts, bool first) {
    bool flat = true;
    for (const Vec3& p : pts)
        flat = flat && std::fabs(p.z - pts.front().z) < 1e-12;
    Polyline p;
    p.flags = flat ? 0 : 8;
    p.elevation = flat ? pts.front().z : 0;
    for (const Vec3& q : pts) {
        Vertex v;
        v.position = q;
        v.flags = flat ? 0 : 32;
        p.vertices.push_back(v);
    }
    return Part(like, std::move(p), first);
}

// The default arrowhead, a closed filled triangle a third as wide as long.
Solid Arrowhead(Vec3 tip, Vec3 toward, double size) {
    Vec3 u = Unit(toward - tip);
    Vec3 base = tip + u * size, side = Vec3{-u.y, u.x, 0} * (size / 6);
    Solid s;
    s.corners = {tip, base + side, base - side, base - side};
    return s;
}

// The frame around the text, its landing gap away from the text, on the side of the
// location its alignment says. Its width is the text's: the stored width when set,
// else 0.7 x height a character of its longest line (wide, so that it does not cut
// into capitals).
Polyline TextFrame(const MLeaderContent& m) {
    const double h = m.textHeight, gap = m.landingGap;
    const std::vector<std::string> lines = PlainMTextLines(m.text);
    std::size_t longest = 0;
    for (const std::string& l : lines) {
        std::size_t chars = 0;
        for (unsigned char c : l)
            chars += (c & 0xC0) != 0x80;
        longest = std::max(longest, chars);
    }
    const double width = std::max(m.textWidth, 0.7 * h * double(longest));
    const double n = double(std::max<std::size_t>(1, lines.size()));
    const double height = h + (n - 1) * h * 5.0 / 3.0 * (m.lineSpacing > 0 ? m.lineSpacing : 1);
    const Vec3 x = Unit(m.textDirection), y{-x.y, x.x, 0};
    const int align = std::clamp(m.textAlignment, 1, 3);
    const double left = align == 1 ? 0 : align == 2 ? -width / 2 : -width;
    const Vec3 o = m.textLocation;
    auto at = [&](double u, double v) { return o + x * u + y * v; };
    Polyline p;
    p.flags = 1;
    p.elevation = o.z;
    for (Vec3 q : {at(left - gap, gap), at(left + width + gap, gap),
                   at(left + width + gap, -height - gap), at(left - gap, -height - gap)}) {
        Vertex v;
        v.position = q;
        p.vertices.push_back(v);
    }
    return p;
}

std::vector<Entity> MLeaderParts(const Entity& e, const UnknownEntity& u,
                                 const HandleNames& names) {
    const MLeaderContent m = ReadMLeaderGroups(u.tags);
    std::vector<Entity> out;
    Entity lines = e;
    lines.color = FromRaw(m.leaderColor, e.color);
    for (const LeaderLine& l : m.lines) {
        if (m.leaderType == 0 || l.points.empty())
            continue;
        std::vector<Vec3> pts = l.points;
        pts.push_back(l.connection);
        if (m.dogleg && l.landing > 0)
            pts.push_back(l.connection + Unit(l.direction) * l.landing);
        out.push_back(Polyline2D(lines, pts, out.empty()));
        if (!m.arrowBlock && m.arrowSize > 0 && !(pts[0] == pts[1]))
            Add(out, lines, Arrowhead(pts[0], pts[1], m.arrowSize));
    }
    if (m.hasText && !m.text.empty()) {
        Entity text = e;
        text.color = FromRaw(m.textColor, e.color);
        if (m.textFrame)
            Add(out, text, TextFrame(m));
        MText t;
        t.value = m.text;
        t.insert = m.textLocation;
        t.height = m.textHeight;
        // The stored width is the one the writing program measured for the text as laid
        // out by its own breaks: wrapping at it with estimated glyph widths would break
        // lines that fit.
        t.refWidth = 0;
        t.lineSpacingFactor = m.lineSpacing > 0 ? m.lineSpacing : 1;
        t.xAxis = m.textDirection;
        t.hasXAxis = true;
        t.attachment = std::clamp(m.textAlignment, 1, 3); // top row: left, centre, right
        if (auto it = names.styles.find(m.textStyle); it != names.styles.end())
            t.style = it->second;
        Add(out, text, std::move(t));
    } else if (m.hasBlock) {
        if (auto it = names.blocks.find(m.block); it != names.blocks.end()) {
            Insert ins;
            ins.blockName = it->second;
            ins.insert = m.blockLocation;
            ins.scale = m.blockScale;
            ins.rotation = m.blockRotation * kDegPerRad;
            Entity block = e;
            block.color = FromRaw(m.blockColor, e.color);
            Add(out, block, std::move(ins));
        }
    }
    return out;
}

// ---- ACAD_TABLE, ARC_DIMENSION: what their block draws ----

std::vector<Entity> BlockParts(const Entity& e, const UnknownEntity& u, const HandleNames&) {
    // A table is placed as a block reference; a dimension's block is drawn
    // where it is, at the origin (its other groups reuse the codes).
    Insert ins;
    std::string_view subclass;
    for (const Tag& t : u.tags) {
        if (t.code == 100) {
            subclass = t.value;
            if (subclass != "AcDbBlockReference" && subclass != "AcDbDimension")
                break;
            continue;
        }
        if (t.code == 2 && ins.blockName.empty()) {
            ins.blockName = t.value;
            continue;
        }
        if (subclass != "AcDbBlockReference" || SetPoint(ins.insert, t, 10))
            continue;
        if (t.code == 41)
            ins.scale.x = t.AsDouble();
        else if (t.code == 42)
            ins.scale.y = t.AsDouble();
        else if (t.code == 43)
            ins.scale.z = t.AsDouble();
        else if (t.code == 50)
            ins.rotation = t.AsDouble();
    }
    if (ins.blockName.empty())
        return {};
    std::vector<Entity> out;
    Add(out, e, std::move(ins));
    return out;
}

// ---- MESH: a polyface mesh of its vertices and faces ----

std::vector<Entity> MeshParts(const Entity& e, const UnknownEntity& u, const HandleNames&) {
    std::vector<Vec3> vertices;
    std::vector<long long> faceList;
    enum { Before, Vertices, Faces, After } where = Before;
    long long left = 0;
    for (const Tag& t : u.tags) {
        if (where == Before && t.code == 92) {
            left = t.AsInt();
            where = Vertices;
        } else if (where == Vertices && t.code >= 10 && t.code <= 30) {
            TakePoint(vertices, t, 10);
        } else if (where == Vertices && t.code == 93) {
            left = t.AsInt();
            where = left > 0 ? Faces : After;
        } else if (where == Faces && t.code == 90) {
            faceList.push_back(t.AsInt());
            if (--left <= 0)
                where = After;
        }
    }
    Polyline p;
    p.flags = 64;
    for (const Vec3& q : vertices) {
        Vertex v;
        v.position = q;
        v.flags = 64 | 128;
        p.vertices.push_back(v);
    }
    const long long n = static_cast<long long>(vertices.size());
    int faces = 0;
    // A face of more than four corners becomes a fan of triangles whose
    // inner edges are hidden (negative indices).
    for (std::size_t i = 0; i < faceList.size();) {
        long long k = faceList[i];
        if (k < 3 || i + 1 + std::size_t(k) > faceList.size())
            break;
        std::vector<int> idx;
        for (long long j = 0; j < k; ++j) {
            long long x = faceList[i + 1 + std::size_t(j)];
            idx.push_back(x >= 0 && x < n ? int(x + 1) : 0);
        }
        i += 1 + std::size_t(k);
        if (std::find(idx.begin(), idx.end(), 0) != idx.end())
            continue;
        auto face = [&](std::array<int, 4> f) {
            Vertex v;
            v.flags = 128;
            v.faceIndices = f;
            p.vertices.push_back(v);
            ++faces;
        };
        if (k <= 4) {
            face({idx[0], idx[1], idx[2], k == 4 ? idx[3] : 0});
            continue;
        }
        for (long long j = 1; j + 1 < k; ++j)
            face({j == 1 ? idx[0] : -idx[0], idx[std::size_t(j)],
                  j + 2 == k ? idx[std::size_t(j + 1)] : -idx[std::size_t(j + 1)], 0});
    }
    if (vertices.empty() || faces == 0)
        return {};
    p.meshM = int(vertices.size());
    p.meshN = faces;
    std::vector<Entity> out;
    Add(out, e, std::move(p));
    return out;
}

// ---- HELIX: the spline it is built on ----

std::vector<Entity> HelixParts(const Entity& e, const UnknownEntity& u, const HandleNames&) {
    Spline s = SplineOfGroups(u.tags);
    if (s.controlPoints.size() < 2 && s.fitPoints.size() < 2)
        return {};
    std::vector<Entity> out;
    Add(out, e, std::move(s));
    return out;
}

std::vector<Entity> NoParts(const Entity&, const UnknownEntity&, const HandleNames&) {
    return {};
}

std::vector<Entity> WireframeParts(const Entity& e, const UnknownEntity&, const HandleNames&) {
    return SolidWireframe(e);
}

// Raw kinds an older version cannot hold, and what stands in for them. The
// kinds of classes the writing program keeps from its 2000 files on; solids
// from R13 (R12 has no modeler data).
struct RawKind {
    std::string_view name;
    Version since;
    std::vector<Entity> (*parts)(const Entity&, const UnknownEntity&, const HandleNames&);
};
constexpr RawKind kRawKinds[] = {
    {"MULTILEADER", Version::AC1015, MLeaderParts},
    {"ACAD_TABLE", Version::AC1015, BlockParts},
    {"ARC_DIMENSION", Version::AC1015, BlockParts},
    {"MESH", Version::AC1015, MeshParts},
    {"HELIX", Version::AC1015, HelixParts},
    {"LIGHT", Version::AC1015, NoParts},
    {"PDFUNDERLAY", Version::AC1015, NoParts},
    {"DWFUNDERLAY", Version::AC1015, NoParts},
    {"DGNUNDERLAY", Version::AC1015, NoParts},
    {"3DSOLID", Version::AC1012, WireframeParts},
    {"REGION", Version::AC1012, WireframeParts},
    {"BODY", Version::AC1012, WireframeParts},
    {"ACAD_PROXY_ENTITY", Version::AC1012, ProxyParts},
};

} // namespace

// The spline of an AcDbSpline subclass among raw groups.

Spline SplineOfGroups(const Tags& tags) {
    Spline s;
    bool inSpline = false;
    for (const Tag& t : tags) {
        if (t.code == 100) {
            inSpline = t.value == "AcDbSpline";
            continue;
        }
        if (!inSpline)
            continue;
        switch (t.code) {
        case 70:
            s.flags = int(t.AsInt());
            break;
        case 71:
            s.degree = int(t.AsInt());
            break;
        case 40:
            s.knots.push_back(t.AsDouble());
            break;
        case 41:
            s.weights.push_back(t.AsDouble());
            break;
        case 42:
            s.knotTolerance = t.AsDouble();
            break;
        case 43:
            s.controlTolerance = t.AsDouble();
            break;
        case 44:
            s.fitTolerance = t.AsDouble();
            break;
        default:
            TakePoint(s.controlPoints, t, 10);
            TakePoint(s.fitPoints, t, 11);
            SetPoint(s.startTangent, t, 12);
            SetPoint(s.endTangent, t, 13);
        }
    }
    if (!s.weights.empty() && s.weights.size() != s.controlPoints.size())
        s.weights.clear();
    return s;
}

Entity WithPropertiesOf(const Entity& like, bool first) {
    Entity e;
    if (first) {
        e.handle = like.handle;
        e.appData = like.appData;
        e.xdata = like.xdata;
    }
    e.layer = like.layer;
    e.linetype = like.linetype;
    e.color = like.color;
    e.lineweight = like.lineweight;
    e.linetypeScale = like.linetypeScale;
    e.invisible = like.invisible;
    e.paperSpace = like.paperSpace;
    return e;
}

HandleNames NamesByHandle(const Drawing& d) {
    HandleNames n;
    for (const Block& b : d.blocks)
        if (b.recordHandle)
            n.blocks[b.recordHandle] = b.name;
    for (const TextStyle& s : d.tables.styles.records)
        if (s.handle)
            n.styles[s.handle] = s.name;
    for (const Layer& l : d.tables.layers.records)
        n.layers.push_back(l.name);
    for (const Linetype& l : d.tables.linetypes.records)
        n.linetypes.push_back(l.name);
    n.codepage = d.codepage;
    return n;
}

namespace {
// R13 and R14 hold a body only as SAT text: one kept in the binary form alone that does
// not convert cannot go, and its edges stand in for it.
bool BodyCannotGo(const UnknownEntity& u, Version v) {
    return v < Version::AC1015 && !u.modelerData.empty() &&
           std::none_of(u.tags.begin(), u.tags.end(), [](const Tag& t) { return t.code == 1; }) &&
           !acis::SabToSat(u.modelerData).text;
}

const RawKind* TakenApartAs(const Entity& e, Version v) {
    if (const auto* u = e.As<UnknownEntity>())
        for (const RawKind& k : kRawKinds)
            if (k.name == u->dxfName)
                return v < k.since || (k.parts == WireframeParts && BodyCannotGo(*u, v)) ? &k
                                                                                         : nullptr;
    return nullptr;
}
} // namespace

bool IsTakenApart(const Entity& e, Version v) {
    return TakenApartAs(e, v) != nullptr;
}

namespace {
// Raw groups are kept as read, damaged or not: parts are made only of coordinates and
// sizes a drawing can hold (finite, well inside what arithmetic on them keeps finite).
bool SoundReals(const Tags& tags) {
    for (const Tag& t : tags) {
        const bool real = (t.code >= 10 && t.code <= 59) || (t.code >= 110 && t.code <= 149) ||
                          (t.code >= 210 && t.code <= 239);
        if (real && !(std::fabs(t.AsDouble()) < 1e100))
            return false;
    }
    return true;
}
} // namespace

std::optional<std::vector<Entity>> Explode(const Entity& e, Version v, const HandleNames& names) {
    const RawKind* k = TakenApartAs(e, v);
    if (!k)
        return std::nullopt;
    const auto& u = std::get<UnknownEntity>(e.data);
    if (!SoundReals(u.tags))
        return std::vector<Entity>{}; // nothing sound to stand in with: named as left out
    return k->parts(e, u, names);
}

std::vector<Entity> SolidWireframe(const Entity& e) {
    std::vector<Entity> out;
    for (Entity& w : acis::Wireframe(e))
        Add(out, e, std::move(w.data));
    return out;
}

void ExplodeProxies(Drawing& d, std::vector<std::string>& converted,
                    std::vector<std::string>& dropped) {
    const HandleNames names = NamesByHandle(d);
    const std::string kind = "ACAD_PROXY_ENTITY";
    for (Block& b : d.blocks) {
        auto isProxy = [&](const Entity& e) {
            const auto* u = e.As<UnknownEntity>();
            return u && u->dxfName == kind;
        };
        if (std::none_of(b.entities.begin(), b.entities.end(), isProxy))
            continue;
        std::vector<Entity> out;
        for (Entity& e : b.entities) {
            if (!isProxy(e)) {
                out.push_back(std::move(e));
                continue;
            }
            std::vector<Entity> parts = ProxyParts(e, std::get<UnknownEntity>(e.data), names);
            if (parts.empty())
                dropped.push_back(kind);
            else
                converted.push_back(kind + " (exploded)");
            if (!parts.empty() && ClipsItsGraphics(std::get<UnknownEntity>(e.data), names))
                dropped.push_back(kProxyClipLeftOut);
            for (Entity& p : parts)
                out.push_back(std::move(p));
        }
        b.entities = std::move(out);
    }
}

} // namespace cad
