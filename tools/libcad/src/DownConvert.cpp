#include "DownConvert.h"
#include "ProxyExplosion.h"
#include <algorithm>
#include <cmath>

namespace cad {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kMaxR12TextChars = 250; // R12 TEXT: 255 at most, kept well under

bool IsDefaultExtrusion(Vec3 n) {
    return std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0;
}

// Arbitrary axis algorithm: object coordinate system of an extrusion.
void Ocs(Vec3 n, Vec3& ax, Vec3& ay) {
    n = Unit(n);
    if (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64)
        ax = Unit(Cross({0, 1, 0}, n));
    else
        ax = Unit(Cross({0, 0, 1}, n));
    ay = Unit(Cross(n, ax));
}
Vec3 OcsToWcs(Vec3 p, Vec3 n) {
    if (IsDefaultExtrusion(n))
        return p;
    Vec3 ax, ay, az = Unit(n);
    Ocs(n, ax, ay);
    return ax * p.x + ay * p.y + az * p.z;
}

// A polyline entity with the common properties of `like`.
Entity PolylineLike(const Entity& like, const std::vector<Vec3>& pts, bool closed, bool threeD) {
    // The stand-in keeps the source's handle, so groups, reactors and
    // extension dictionaries that name it stay valid.
    Entity e = WithPropertiesOf(like, true);
    Polyline p;
    p.flags = (closed ? 1 : 0) | (threeD ? 8 : 0);
    for (const Vec3& q : pts) {
        Vertex v;
        v.position = q;
        v.flags = threeD ? 32 : 0;
        p.vertices.push_back(v);
    }
    if (!threeD && !pts.empty())
        p.elevation = pts.front().z;
    e.data = std::move(p);
    return e;
}

bool AllInXyPlane(const std::vector<Vec3>& pts) {
    if (pts.empty())
        return true;
    for (const Vec3& p : pts)
        if (std::fabs(p.z - pts.front().z) > 1e-12)
            return false;
    return true;
}

Entity FromLw(const Entity& src, const LwPolyline& lw) {
    Entity e = src;
    Polyline p;
    p.flags = lw.flags & (1 | 128);
    p.elevation = lw.elevation;
    p.startWidth = p.endWidth = lw.constantWidth;
    for (const LwVertex& v : lw.vertices) {
        Vertex vx;
        vx.position = {v.x, v.y, lw.elevation};
        vx.startWidth =
            lw.constantWidth != 0 && v.startWidth == 0 ? lw.constantWidth : v.startWidth;
        vx.endWidth = lw.constantWidth != 0 && v.endWidth == 0 ? lw.constantWidth : v.endWidth;
        vx.bulge = v.bulge;
        p.vertices.push_back(vx);
    }
    e.data = std::move(p);
    return e;
}

// Points of a bulged segment a->b (excluding a, including b).
void BulgePoints(double ax, double ay, double bx, double by, double bulge, double z,
                 std::vector<Vec3>& out) {
    if (!std::isfinite(bulge) || std::fabs(bulge) < 1e-12) {
        out.push_back({bx, by, z});
        return;
    }
    double theta = 4 * std::atan(bulge);
    double dx = bx - ax, dy = by - ay, chord = std::hypot(dx, dy);
    if (chord < 1e-15) {
        out.push_back({bx, by, z});
        return;
    }
    // Signed radius: the centre lies left of a->b for arcs under a half turn.
    double rs = chord / (2 * std::sin(theta / 2));
    double d = rs * std::cos(theta / 2);
    double cx = (ax + bx) / 2 - dy / chord * d;
    double cy = (ay + by) / 2 + dx / chord * d;
    double r = std::fabs(rs);
    double a0 = std::atan2(ay - cy, ax - cx);
    int n = std::max(2, int(std::ceil(std::fabs(theta) / (kPi / 32))));
    for (int i = 1; i <= n; ++i) {
        double a = a0 + theta * i / n;
        out.push_back(i == n ? Vec3{bx, by, z}
                             : Vec3{cx + r * std::cos(a), cy + r * std::sin(a), z});
    }
}

std::vector<Vec3> HatchPathPoints(const HatchPath& p, double elev) {
    std::vector<Vec3> pts;
    if (p.IsPolyline()) {
        const auto& v = p.polyline;
        if (v.empty())
            return pts;
        pts.push_back({v[0].x, v[0].y, elev});
        std::size_t n = v.size();
        std::size_t segs = p.closed ? n : n - 1;
        for (std::size_t i = 0; i < segs; ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % n];
            BulgePoints(a.x, a.y, b.x, b.y, a.bulge, elev, pts);
        }
        if (p.closed && pts.size() > 1)
            pts.pop_back(); // closed flag repeats the start
        return pts;
    }
    for (const HatchEdge& e : p.edges) {
        switch (e.kind) {
        case HatchEdge::LineEdge:
            if (pts.empty())
                pts.push_back({e.p1.x, e.p1.y, elev});
            pts.push_back({e.p2.x, e.p2.y, elev});
            break;
        case HatchEdge::ArcEdge:
        case HatchEdge::EllipseEdge: {
            double a0 = e.startAngle * kPi / 180, a1 = e.endAngle * kPi / 180;
            if (!std::isfinite(a0) || !std::isfinite(a1) || std::fabs(a1 - a0) > 4 * kPi)
                a0 = 0, a1 = 2 * kPi;
            if (a1 < a0)
                a1 += 2 * kPi;
            Vec3 major = e.kind == HatchEdge::ArcEdge ? Vec3{e.radius, 0, 0} : e.p2;
            double ratio = e.kind == HatchEdge::ArcEdge ? 1 : e.radius;
            Vec3 minor{-major.y * ratio, major.x * ratio, 0};
            int n = std::max(4, int(std::ceil((a1 - a0) / (kPi / 32))));
            for (int i = 0; i <= n; ++i) {
                double t = a0 + (a1 - a0) * i / n;
                if (!e.ccw)
                    t = -t;
                Vec3 q = e.p1 + (major * std::cos(t) + minor * std::sin(t));
                pts.push_back({q.x, q.y, elev});
            }
            break;
        }
        case HatchEdge::SplineEdge:
            for (Vec3 q : SampleSpline(e.spline))
                pts.push_back({q.x, q.y, elev});
            break;
        }
    }
    return pts;
}

// Basis evaluation of a (rational) B-spline by de Boor's algorithm.
Vec3 DeBoor(const Spline& s, double u) {
    int p = s.degree;
    const auto& U = s.knots;
    const auto& P = s.controlPoints;
    int n = int(P.size());
    int k = p;
    while (k < n - 1 && !(u >= U[k] && u < U[k + 1]))
        ++k;
    std::vector<Vec3> d(p + 1);
    std::vector<double> w(p + 1);
    for (int j = 0; j <= p; ++j) {
        int idx = std::clamp(j + k - p, 0, n - 1);
        double wt = s.weights.size() == P.size() ? s.weights[idx] : 1.0;
        d[j] = P[idx] * wt;
        w[j] = wt;
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            int i = j + k - p;
            double den = U[i + p - r + 1] - U[i];
            double a = den != 0 ? (u - U[i]) / den : 0;
            d[j] = d[j - 1] * (1 - a) + d[j] * a;
            w[j] = w[j - 1] * (1 - a) + w[j] * a;
        }
    return w[p] != 0 ? d[p] * (1 / w[p]) : d[p];
}

// R12 keeps a viewport's view in extended data of the application ACAD
// (MVIEW); later versions have groups for it.
Tags R12ViewportXdata(const Viewport& vp, const Tags& otherXdata) {
    Vec3 center = vp.center, snapBase, snapSpacing{10, 10, 0}, gridSpacing{10, 10, 0};
    Vec3 direction{0, 0, 1}, target;
    double lens = 50, front = 0, back = 0, height = vp.height, snapAngle = 0, twist = 0;
    int circleZoom = 1000;
    for (const Tag& t : vp.view) {
        double v = t.AsDouble();
        switch (t.code) {
        case 12:
            center.x = v;
            break;
        case 22:
            center.y = v;
            break;
        case 13:
            snapBase.x = v;
            break;
        case 23:
            snapBase.y = v;
            break;
        case 14:
            snapSpacing.x = v;
            break;
        case 24:
            snapSpacing.y = v;
            break;
        case 15:
            gridSpacing.x = v;
            break;
        case 25:
            gridSpacing.y = v;
            break;
        case 16:
            direction.x = v;
            break;
        case 26:
            direction.y = v;
            break;
        case 36:
            direction.z = v;
            break;
        case 17:
            target.x = v;
            break;
        case 27:
            target.y = v;
            break;
        case 37:
            target.z = v;
            break;
        case 42:
            lens = v;
            break;
        case 43:
            front = v;
            break;
        case 44:
            back = v;
            break;
        case 45:
            height = v;
            break;
        case 50:
            snapAngle = v;
            break;
        case 51:
            twist = v;
            break;
        case 72:
            circleZoom = int(t.AsInt());
            break;
        default:
            break;
        }
    }
    Tags x = {{1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, 16}};
    AppendPoint(x, 1010, target);
    AppendPoint(x, 1010, direction);
    for (double d : {twist, height, center.x, center.y, lens, front, back})
        x.emplace_back(1040, d);
    for (int i : {0, circleZoom, 1, 1, 0, 0, 0, 0})
        x.emplace_back(1070, i);
    for (double d : {snapAngle, snapBase.x, snapBase.y, snapSpacing.x, snapSpacing.y, gridSpacing.x,
                     gridSpacing.y})
        x.emplace_back(1040, d);
    x.emplace_back(1070, 0);
    x.insert(x.end(), {{1002, "{"}, {1002, "}"}, {1002, "}"}});
    // Extended data of other applications stays; an old ACAD group gives way.
    bool skip = false;
    for (const Tag& t : otherXdata) {
        if (t.code == 1001)
            skip = t.value == "ACAD";
        if (!skip)
            x.push_back(t);
    }
    return x;
}

} // namespace

Tags ViewportViewXdata(const Viewport& vp, const Tags& otherXdata) {
    return R12ViewportXdata(vp, otherXdata);
}

std::vector<Vec3> SampleEllipse(const Ellipse& el, const Vec3& extrusion) {
    Vec3 n = Unit(extrusion);
    Vec3 minor = Cross(n, el.majorAxis) * el.ratio;
    double t0 = el.startParam, t1 = el.endParam;
    if (!std::isfinite(t0) || !std::isfinite(t1) || std::fabs(t0) > 1e6 || std::fabs(t1) > 1e6)
        t0 = 0, t1 = 2 * kPi;
    double span = std::fmod(t1 - t0, 2 * kPi);
    if (span <= 1e-12)
        span += 2 * kPi;
    t1 = t0 + span;
    int segs = std::max(8, int(std::ceil(span / (kPi / 64))));
    std::vector<Vec3> pts;
    for (int i = 0; i <= segs; ++i) {
        double t = t0 + (t1 - t0) * i / segs;
        pts.push_back(el.center + (el.majorAxis * std::cos(t) + minor * std::sin(t)));
    }
    return pts;
}

std::vector<Vec3> SampleSpline(const Spline& s) {
    std::size_t n = s.controlPoints.size();
    int p = s.degree;
    if (p < 1 || n < std::size_t(p) + 1 || s.knots.size() != n + p + 1)
        return s.fitPoints.empty() ? s.controlPoints : s.fitPoints;
    double u0 = s.knots[p], u1 = s.knots[n];
    if (!(u1 > u0))
        return s.controlPoints;
    std::size_t segs = std::min<std::size_t>(4096, std::max<std::size_t>(16, n * 8));
    std::vector<Vec3> pts;
    pts.reserve(segs + 1);
    for (std::size_t i = 0; i <= segs; ++i) {
        double u = i == segs ? u1 - (u1 - u0) * 1e-12 : u0 + (u1 - u0) * double(i) / double(segs);
        pts.push_back(DeBoor(s, u));
    }
    return pts;
}

std::vector<std::string> PlainMTextLines(const std::string& v) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '{' || c == '}' || c == '\r')
            continue;
        // A line feed in the value ends a line as \P does; DXF files carry it as ^J.
        if (c == '\n' || (c == '^' && i + 1 < v.size() && v[i + 1] == 'J')) {
            if (c == '^')
                ++i;
            lines.emplace_back();
            continue;
        }
        if (c != '\\' || i + 1 >= v.size()) {
            lines.back() += c;
            continue;
        }
        char k = v[++i];
        switch (k) {
        case 'P':
            lines.emplace_back();
            break;
        case '~':
            lines.back() += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            lines.back() += k;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        case 'S': { // stacked text a^b / a#b -> a/b
            std::size_t end = v.find(';', i);
            std::string st =
                v.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            for (char& ch : st)
                if (ch == '^' || ch == '#')
                    ch = '/';
            lines.back() += st;
            i = end == std::string::npos ? v.size() : end;
            break;
        }
        case 'f':
        case 'F':
        case 'H':
        case 'h':
        case 'C':
        case 'c':
        case 'W':
        case 'w':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'A':
        case 'a':
        case 'p': {
            std::size_t end = v.find(';', i);
            i = end == std::string::npos ? v.size() : end;
            break;
        }
        default:
            lines.back() += k;
        }
    }
    return lines;
}

namespace {

// Lines of at most maxChars characters.
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, std::size_t maxChars) {
    maxChars = std::max<std::size_t>(maxChars, 1);
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // Start offsets of the characters (UTF-8), so a cut never splits one.
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < line.size(); ++i)
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
                starts.push_back(i);
        starts.push_back(line.size());
        std::size_t from = 0; // index into starts
        const std::size_t chars = starts.size() - 1;
        if (chars <= maxChars) {
            out.push_back(line);
            continue;
        }
        while (from < chars) {
            std::size_t to = std::min(chars, from + maxChars);
            std::size_t next = to;
            if (to < chars) {
                // Break after the last space that fits; a word longer than a line is cut.
                for (std::size_t k = to; k > from; --k)
                    if (line[starts[k]] == ' ') {
                        to = k;
                        next = k + 1;
                        break;
                    }
            }
            out.push_back(line.substr(starts[from], starts[to] - starts[from]));
            from = next;
        }
    }
    return out;
}

bool HasMViewXdata(const Tags& xdata) {
    for (const Tag& t : xdata)
        if (t.code == 1000 && t.value == "MVIEW")
            return true;
    return false;
}

// ---- Stand-ins: what an older version holds in place of a kind it lacks ----

// Kinds without a stand-in (RAY, XLINE, the raw ones) are left out and named.
template <class T> std::vector<Entity> StandIns(const Entity&, const T&) {
    return {};
}

std::vector<Entity> StandIns(const Entity& e, const LwPolyline& lw) {
    return {FromLw(e, lw)};
}

std::vector<Entity> StandIns(const Entity& e, const Hatch& h) {
    std::vector<Entity> out;
    for (const HatchPath& p : h.paths) {
        std::vector<Vec3> pts = HatchPathPoints(p, h.elevation);
        if (pts.size() < 2)
            continue;
        for (Vec3& q : pts)
            q = OcsToWcs(q, e.extrusion);
        out.push_back(PolylineLike(e, pts, true, !IsDefaultExtrusion(e.extrusion)));
        if (out.size() > 1) {
            out.back().handle = 0;
            out.back().appData.clear();
        }
    }
    return out;
}

// The frame where the picture was.
std::vector<Entity> RasterFrame(const Entity& e, const RasterImage& r) {
    std::vector<Vec3> pix;
    if (r.clipping && r.clip.size() >= 3) {
        pix = r.clip;
    } else if (r.clipping && r.clip.size() == 2) {
        Vec3 a = r.clip[0], b = r.clip[1];
        pix = {a, {b.x, a.y, 0}, b, {a.x, b.y, 0}};
    } else {
        pix = {{-0.5, -0.5, 0},
               {r.sizeU - 0.5, -0.5, 0},
               {r.sizeU - 0.5, r.sizeV - 0.5, 0},
               {-0.5, r.sizeV - 0.5, 0}};
    }
    std::vector<Vec3> pts;
    for (const Vec3& q : pix)
        // pixel rows count downwards from the top edge
        pts.push_back(r.insert + r.uVector * (q.x + 0.5) + r.vVector * (r.sizeV - (q.y + 0.5)));
    return {PolylineLike(e, pts, true, !AllInXyPlane(pts))};
}
std::vector<Entity> StandIns(const Entity& e, const Image& r) {
    return RasterFrame(e, r);
}
std::vector<Entity> StandIns(const Entity& e, const Wipeout& r) {
    return RasterFrame(e, r);
}

std::vector<Entity> StandIns(const Entity& e, const Ellipse& el) {
    std::vector<Vec3> pts = SampleEllipse(el, e.extrusion);
    bool closed = std::fabs(std::fmod(el.endParam - el.startParam, 2 * kPi)) < 1e-9;
    if (closed && pts.size() > 1)
        pts.pop_back();
    return {PolylineLike(e, pts, closed, !AllInXyPlane(pts) || !IsDefaultExtrusion(e.extrusion))};
}

std::vector<Entity> StandIns(const Entity& e, const Spline& s) {
    std::vector<Vec3> pts = SampleSpline(s);
    if (pts.size() < 2)
        return {};
    return {PolylineLike(e, pts, false, !AllInXyPlane(pts))};
}

std::vector<Entity> StandIns(const Entity& e, const MText& m) {
    // R12 TEXT holds 255 characters at most; longer lines wrap as the
    // MTEXT would, at its reference width (average glyph 0.6 x height).
    std::size_t maxChars = kMaxR12TextChars;
    if (m.refWidth > 0 && m.height > 0)
        maxChars = std::size_t(
            std::clamp(std::floor(m.refWidth / (0.6 * m.height)), 1.0, double(kMaxR12TextChars)));
    std::vector<std::string> lines = WrapLines(PlainMTextLines(m.value), maxChars);
    double rot = m.hasXAxis ? std::atan2(m.xAxis.y, m.xAxis.x) * 180 / kPi : m.rotation;
    double step = m.height * 5.0 / 3.0 * m.lineSpacingFactor;
    int att = std::clamp(m.attachment, 1, 9);
    int row = (att - 1) / 3; // 0 top, 1 middle, 2 bottom
    double n = double(lines.size());
    double first = row == 0 ? 0 : row == 1 ? (n - 1) / 2 : n - 1;
    double a = rot * kPi / 180;
    Vec3 down{std::sin(a) * step, -std::cos(a) * step, 0};
    std::vector<Entity> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        Entity t = e;
        if (!out.empty()) {
            t.handle = 0;
            t.appData.clear();
        }
        t.extra.clear();
        Text tx;
        tx.value = lines[i];
        tx.style = m.style;
        tx.height = m.height;
        tx.rotation = rot;
        tx.hAlign = (att - 1) % 3;
        tx.vAlign = 3 - row;
        tx.insert = m.insert + down * (double(i) - first);
        tx.alignPoint = tx.insert;
        if (tx.hAlign == 0 && tx.vAlign == 1)
            tx.vAlign = 0; // plain left/baseline-ish
        t.data = std::move(tx);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<Entity> StandIns(const Entity& e, const Leader& l) {
    if (l.vertices.size() < 2)
        return {};
    return {PolylineLike(e, l.vertices, false, !AllInXyPlane(l.vertices))};
}

std::vector<Entity> StandIns(const Entity& e, const MLine& ml) {
    std::size_t elements = 0;
    for (const auto& vx : ml.vertices)
        elements = std::max(elements, vx.elementParams.size());
    bool closed = ml.flags & 2;
    std::vector<Entity> out;
    for (std::size_t k = 0; k < std::max<std::size_t>(elements, 1); ++k) {
        std::vector<Vec3> pts;
        for (const auto& vx : ml.vertices) {
            double off = k < vx.elementParams.size() && !vx.elementParams[k].empty()
                             ? vx.elementParams[k][0]
                             : 0;
            pts.push_back(vx.position + vx.miter * off);
        }
        if (pts.size() < 2)
            continue;
        out.push_back(PolylineLike(e, pts, closed, !AllInXyPlane(pts)));
        if (out.size() > 1) {
            out.back().handle = 0;
            out.back().appData.clear();
        }
    }
    return out;
}

} // namespace

bool FitsAsIs(const Entity& e, Version v) {
    if (v < e.Since() || IsTakenApart(e, v))
        return false;
    // R12 keeps a viewport's view in MVIEW extended data.
    const auto* vp = e.As<Viewport>();
    return !vp || v != Version::AC1009 || HasMViewXdata(e.xdata);
}

std::vector<Entity> DownConvert(const Entity& e, Version v, std::vector<std::string>& dropped,
                                const HandleNames& names) {
    if (FitsAsIs(e, v))
        return {e};
    if (std::optional<std::vector<Entity>> parts = Explode(e, v, names)) {
        // The parts are of R13 kinds; older versions convert them further.
        std::vector<Entity> out;
        for (const Entity& p : *parts)
            for (Entity& q : DownConvert(p, v, dropped, names))
                out.push_back(std::move(q));
        if (out.empty())
            dropped.push_back(e.DxfName());
        else if (const auto* u = e.As<UnknownEntity>();
                 u && u->dxfName == "ACAD_PROXY_ENTITY" && ClipsItsGraphics(*u, names))
            dropped.push_back(kProxyClipLeftOut);
        return out;
    }
    if (v >= e.Since()) {
        const auto* vp = e.As<Viewport>();
        Entity r12 = e;
        r12.xdata = R12ViewportXdata(*vp, e.xdata);
        return {r12};
    }
    std::vector<Entity> out = std::visit([&](const auto& d) { return StandIns(e, d); }, e.data);
    // Whatever has no stand-in, or nothing to stand in with, is named, never lost silently.
    if (out.empty())
        dropped.push_back(e.DxfName());
    return out;
}

} // namespace cad

namespace cad {

std::string ConversionName(const Entity& e, Version v) {
    return IsTakenApart(e, v) ? e.DxfName() + " (exploded)" : e.DxfName();
}

} // namespace cad
