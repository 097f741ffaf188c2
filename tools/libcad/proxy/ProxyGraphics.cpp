// Proxy graphics: a byte count and a record count, then records of (size,
// type, data), all little-endian and padded to four bytes. One table of the
// record types below; each decoder reads only what it draws, the record's
// size bounds the rest (per-edge and per-face traits are not drawn).
#include "cad/proxy/ProxyGraphics.h"
#include "../src/TextCodec.h"
#include "LwPolylineBits.h"
#include "cad/Utf8.h"
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace cad::proxy {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Points a record may hold; well beyond any real drawing, small enough to allocate.
constexpr std::size_t kMaxPoints = std::size_t(1) << 22;
constexpr std::size_t kMaxDepth = 64; // nested transforms and clips

struct Damage {
    std::string what;
};

// Little-endian reads bounded by one record's data.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> d) : m_d(d) {}
    std::size_t Left() const { return m_d.size() - m_at; }
    std::uint32_t RL() {
        Need(4);
        std::uint32_t v = std::uint32_t(m_d[m_at]) | std::uint32_t(m_d[m_at + 1]) << 8 |
                          std::uint32_t(m_d[m_at + 2]) << 16 | std::uint32_t(m_d[m_at + 3]) << 24;
        m_at += 4;
        return v;
    }
    std::int32_t SL() { return std::int32_t(RL()); }
    std::uint8_t RC() {
        Need(1);
        return m_d[m_at++];
    }
    double RD() {
        Need(8);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | m_d[m_at + i];
        m_at += 8;
        double d = std::bit_cast<double>(v);
        if (!std::isfinite(d))
            throw Damage{"a value that is not a number"};
        return d;
    }
    Vec3 P() {
        double x = RD(), y = RD();
        return {x, y, RD()};
    }
    // A count of items of `itemBytes` each that must fit in what is left.
    std::size_t Count(std::size_t itemBytes) {
        std::uint32_t n = RL();
        if (n > kMaxPoints || std::size_t(n) * itemBytes > Left())
            throw Damage{"a count of " + std::to_string(n) + " beyond the record"};
        return n;
    }
    // Zero-terminated bytes, padded to four.
    std::string PaddedString() {
        std::size_t end = m_at;
        while (end < m_d.size() && m_d[end] != 0)
            ++end;
        if (end == m_d.size())
            throw Damage{"a text without its end"};
        std::string s(reinterpret_cast<const char*>(m_d.data() + m_at), end - m_at);
        Skip(Pad(end + 1 - m_at));
        return s;
    }
    // UTF-16 (little-endian) terminated by a zero unit, padded to four; as UTF-8.
    std::string PaddedUnicode() {
        std::string out;
        std::size_t at = m_at;
        for (;;) {
            if (at + 2 > m_d.size())
                throw Damage{"a text without its end"};
            std::uint32_t u = m_d[at] | m_d[at + 1] << 8;
            at += 2;
            if (u == 0)
                break;
            if (u >= 0xD800 && u < 0xDC00 && at + 2 <= m_d.size()) {
                std::uint32_t lo = m_d[at] | m_d[at + 1] << 8;
                if (lo >= 0xDC00 && lo < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                    at += 2;
                }
            }
            AppendUtf8(out, u);
        }
        Skip(Pad(at - m_at));
        return out;
    }
    void Skip(std::size_t n) {
        n = std::min(n, Left()); // padding at the very end may be missing
        m_at += n;
    }

  private:
    static std::size_t Pad(std::size_t n) { return (n + 3) & ~std::size_t(3); }
    void Need(std::size_t n) const {
        if (Left() < n)
            throw Damage{"a record shorter than its fields"};
    }
    std::span<const std::uint8_t> m_d;
    std::size_t m_at = 0;
};

// Row-major 4x4, translation in the last column.
using Matrix = std::array<double, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
    return m;
}

struct State {
    const std::string& codepage;
    Traits traits;
    std::vector<Matrix> xforms{kIdentity};
    std::vector<bool> clips; // per open clip record: whether it became a Clip primitive
    Graphics& out;

    const Matrix& M() const { return xforms.back(); }
    Vec3 Point(Vec3 p) const {
        const Matrix& m = M();
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    }
    Vec3 Vector(Vec3 v) const {
        const Matrix& m = M();
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                m[8] * v.x + m[9] * v.y + m[10] * v.z};
    }
    Primitive& Add(Primitive::Kind k) {
        Primitive& p = out.primitives.emplace_back();
        p.kind = k;
        p.traits = traits;
        return p;
    }
};

// Any direction perpendicular to n (the arbitrary-axis choice of the format's planes).
Vec3 PlaneX(Vec3 n) {
    n = Unit(n);
    Vec3 w = std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    return Unit(Cross(w, n));
}

void AddArc(State& st, Vec3 c, double r, Vec3 n, Vec3 start, double sweep, int type) {
    n = Unit(n);
    Vec3 u = Unit(start) * r, v = Cross(n, Unit(start)) * r;
    Primitive& p = st.Add(Primitive::Kind::Arc);
    p.center = st.Point(c);
    p.u = st.Vector(u);
    p.v = st.Vector(v);
    p.sweep = sweep;
    p.arcType = type;
}

// The circle through three points; false when they lie on a line.
bool Circumcircle(Vec3 a, Vec3 b, Vec3 c, Vec3& centre, Vec3& normal) {
    Vec3 ab = b - a, ac = c - a, n = Cross(ab, ac);
    double nn = Dot(n, n);
    if (!(nn > 1e-300))
        return false;
    centre = a + (Cross(n, ab) * Dot(ac, ac) + Cross(ac, n) * Dot(ab, ab)) * (0.5 / nn);
    normal = Unit(n);
    return true;
}

double Angle(Vec3 from, Vec3 to, Vec3 n) {
    double a = std::atan2(Dot(Cross(from, to), n), Dot(from, to));
    return a < 0 ? a + 2 * kPi : a;
}

void Points(Cursor& c, State& st, Primitive::Kind k) {
    std::size_t n = c.Count(24);
    Primitive& p = st.Add(k);
    p.points.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        p.points.push_back(st.Point(c.P()));
}

void Text(Cursor& c, State& st, bool unicode, bool second) {
    Vec3 at = c.P(), n = c.P(), dir = c.P();
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.traits = st.traits;
    if (!second) {
        p.height = c.RD();
        p.widthFactor = c.RD();
        p.oblique = c.RD();
    }
    p.text = unicode ? c.PaddedUnicode() : c.PaddedString();
    if (second) {
        c.RL(); // length
        c.RL(); // raw
        p.height = c.RD();
        p.widthFactor = c.RD();
        p.oblique = c.RD();
    }
    if (!unicode) {
        TextDecoder dec(st.codepage, false);
        dec.Decode(p.text);
    }
    dir = Unit(Length(dir) > 0 ? dir : PlaneX(n));
    Vec3 up = Unit(Cross(Unit(n), dir));
    p.center = st.Point(at);
    Vec3 d = st.Vector(dir), u = st.Vector(up);
    double scale = Length(u);
    p.direction = Unit(d);
    p.up = Unit(u);
    p.height *= scale;
    st.out.primitives.push_back(std::move(p));
}

// A colour number, or an entity colour with its method in the top byte.
void SetColor(Traits& t, std::uint32_t v) {
    switch (v >> 24) {
    case 0xC0:
        v = 256;
        break;
    case 0xC1:
        v = 0;
        break;
    case 0xC2:
        t.rgb = std::int32_t(v & 0xFFFFFF);
        return;
    case 0xC3:
        v &= 0xFF;
        break;
    default:
        if (v > 256)
            v &= 0xFF;
    }
    t.aci = int(v);
    t.rgb = -1;
}

void Points2(Cursor& c, State& st, Primitive::Kind k) {
    Primitive& p = st.Add(k);
    Vec3 a = c.P(), b = c.P();
    p.points = {st.Point(a), st.Point(b)};
}

// Bit-coded LWPOLYLINE data: its byte count, then the bytes.
void LwPolyline(Cursor& c, State& st) {
    const std::size_t n = c.Count(1);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = c.RC();
    LwPolylineBits lw;
    std::string problem;
    if (!DecodeLwPolyline(bytes, lw, problem))
        throw Damage{problem};
    // Its plane's axes (the arbitrary axis rule) into the entity's coordinates.
    const Vec3 n3 = Unit(lw.normal), ax = PlaneX(n3), ay = Cross(n3, ax);
    Primitive& p = st.Add(Primitive::Kind::Polyline);
    for (const Vec3& q : lw.points)
        p.points.push_back(st.Point(ax * q.x + ay * q.y + n3 * q.z));
    if (lw.bulges.size() == lw.points.size())
        p.bulges = std::move(lw.bulges);
    p.closed = (lw.flags & 512) != 0;
}

Matrix ReadMatrix(Cursor& c) {
    Matrix m;
    for (double& x : m)
        x = c.RD();
    return m;
}

void PushXform(Cursor& c, State& st) {
    if (st.xforms.size() > kMaxDepth)
        throw Damage{"transforms nested too deep"};
    st.xforms.push_back(Multiply(st.M(), ReadMatrix(c)));
}

bool IsIdentity(const Matrix& m) {
    for (std::size_t i = 0; i < m.size(); ++i)
        if (std::abs(m[i] - kIdentity[i]) > 1e-9)
            return false;
    return true;
}

// A clip boundary: a polygon in a plane (extrusion, origin) with the boundary's own
// transform and the inverse of a block transform. Applied where both are the identity
// (the plane lies in the entity's own coordinates); a boundary placed by transforms of
// its own is counted and left unapplied rather than guessed at.
void PushClip(Cursor& c, State& st) {
    if (st.clips.size() >= kMaxDepth)
        throw Damage{"clips nested too deep"};
    const Vec3 normal = c.P(), origin = c.P();
    const std::uint32_t n = c.RL();
    if (n > c.Left() / 16)
        throw Damage{"a clip boundary with more points than its record holds"};
    std::vector<Vec3> pts;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = c.RD();
        pts.push_back({x, c.RD(), 0});
    }
    const Matrix boundary = ReadMatrix(c), inverseBlock = ReadMatrix(c);
    c.RL(); // front clip on
    c.RL(); // back clip on
    c.RD(); // front clip distance
    c.RD(); // back clip distance
    c.RL(); // draw the boundary
    const bool applied = pts.size() >= 2 && IsIdentity(boundary) && IsIdentity(inverseBlock) &&
                         Dot(normal, normal) > 0;
    st.clips.push_back(applied);
    if (!applied) {
        ++st.out.unappliedClips;
        return;
    }
    if (pts.size() == 2) // two opposite corners
        pts = {pts[0], {pts[1].x, pts[0].y, 0}, pts[1], {pts[0].x, pts[1].y, 0}};
    const Vec3 z = Unit(normal), x = PlaneX(z), y = Cross(z, x);
    Primitive& p = st.Add(Primitive::Kind::Clip);
    for (const Vec3& q : pts)
        p.points.push_back(st.Point(origin + x * q.x + y * q.y));
}

using Decode = void (*)(Cursor&, State&);
struct Record {
    std::uint32_t type;
    const char* name;
    Decode decode;
};

// Every record type of the format; those that change nothing drawn read nothing.
constexpr Record kRecords[] = {
    {1, "extents", [](Cursor&, State&) {}},
    {2, "circle",
     [](Cursor& c, State& st) {
         Vec3 ctr = c.P();
         double r = c.RD();
         Vec3 n = c.P();
         AddArc(st, ctr, r, n, PlaneX(n), 2 * kPi, 0);
     }},
    {3, "circle3pt",
     [](Cursor& c, State& st) {
         Vec3 a = c.P(), b = c.P(), d = c.P(), ctr, n;
         if (Circumcircle(a, b, d, ctr, n))
             AddArc(st, ctr, Length(a - ctr), n, a - ctr, 2 * kPi, 0);
     }},
    {4, "arc",
     [](Cursor& c, State& st) {
         Vec3 ctr = c.P();
         double r = c.RD();
         Vec3 n = c.P(), start = c.P();
         double sweep = c.RD();
         int type = int(c.RL());
         AddArc(st, ctr, r, n, Length(start) > 0 ? start : PlaneX(n), sweep, type);
     }},
    {5, "arc3pt",
     [](Cursor& c, State& st) {
         Vec3 a = c.P(), b = c.P(), d = c.P(), ctr, n;
         int type = int(c.RL());
         if (Circumcircle(a, b, d, ctr, n))
             AddArc(st, ctr, Length(a - ctr), n, a - ctr, Angle(a - ctr, d - ctr, n), type);
     }},
    {6, "polyline", [](Cursor& c, State& st) { Points(c, st, Primitive::Kind::Polyline); }},
    {7, "polygon", [](Cursor& c, State& st) { Points(c, st, Primitive::Kind::Polygon); }},
    {8, "mesh",
     [](Cursor& c, State& st) {
         std::uint32_t rows = c.RL(), cols = c.RL();
         if (rows == 0 || cols == 0 || std::uint64_t(rows) * cols > kMaxPoints ||
             std::uint64_t(rows) * cols * 24 > c.Left())
             throw Damage{"a mesh of " + std::to_string(rows) + " x " + std::to_string(cols) +
                          " beyond the record"};
         Primitive& p = st.Add(Primitive::Kind::Mesh);
         p.rows = int(rows);
         p.columns = int(cols);
         for (std::size_t i = 0; i < std::size_t(rows) * cols; ++i)
             p.points.push_back(st.Point(c.P()));
     }},
    {9, "shell",
     [](Cursor& c, State& st) {
         std::size_t n = c.Count(24);
         std::vector<Vec3> pts;
         pts.reserve(n);
         for (std::size_t i = 0; i < n; ++i)
             pts.push_back(st.Point(c.P()));
         std::size_t entries = c.Count(4);
         std::vector<int> faces;
         faces.reserve(entries);
         for (std::size_t i = 0; i < entries;) {
             // A face: its vertex count (negative for a hole), then the indices.
             std::int32_t k = c.SL();
             std::size_t m = std::size_t(std::abs(std::int64_t(k)));
             if (k == 0 || m > entries - i - 1)
                 throw Damage{"a shell face past its list"};
             faces.push_back(int(m));
             for (std::size_t j = 0; j < m; ++j) {
                 std::uint32_t idx = c.RL();
                 if (idx >= n)
                     throw Damage{"a shell face naming vertex " + std::to_string(idx) + " of " +
                                  std::to_string(n)};
                 faces.push_back(int(idx));
             }
             i += m + 1;
         }
         Primitive& p = st.Add(Primitive::Kind::Shell);
         p.points = std::move(pts);
         p.faces = std::move(faces);
     }},
    {10, "text", [](Cursor& c, State& st) { Text(c, st, false, false); }},
    {11, "text2", [](Cursor& c, State& st) { Text(c, st, false, true); }},
    {12, "xline", [](Cursor& c, State& st) { Points2(c, st, Primitive::Kind::XLine); }},
    {13, "ray", [](Cursor& c, State& st) { Points2(c, st, Primitive::Kind::Ray); }},
    {14, "color", [](Cursor& c, State& st) { SetColor(st.traits, c.RL()); }},
    {16, "layer", [](Cursor& c, State& st) { st.traits.layer = int(c.RL() & 0x7FFFFFFF); }},
    {18, "linetype",
     [](Cursor& c, State& st) {
         std::uint32_t v = c.RL();
         st.traits.linetype = v >= 0xFFFFFFFE ? -1 : int(v & 0x7FFFFFFF);
     }},
    {19, "marker", [](Cursor&, State&) {}},
    {20, "fill", [](Cursor& c, State& st) { st.traits.fill = c.RL() != 0; }},
    {22, "truecolor",
     [](Cursor& c, State& st) {
         std::uint32_t v = c.RL();
         // An entity colour with its method in the top byte; without one, the
         // red, green and blue bytes in that order.
         if (v >> 24 == 0)
             v = 0xC2000000 | (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
         SetColor(st.traits, v);
     }},
    {23, "lineweight",
     [](Cursor& c, State& st) {
         std::int32_t w = c.SL();
         st.traits.lineweight = w >= 0 && w <= 211 ? w : -1;
     }},
    {24, "ltscale", [](Cursor&, State&) {}},
    {25, "thickness", [](Cursor&, State&) {}},
    {26, "plotstyle", [](Cursor&, State&) {}},
    {27, "push_clip", PushClip},
    {28, "pop_clip",
     [](Cursor&, State& st) {
         if (st.clips.empty())
             return;
         if (st.clips.back())
             st.Add(Primitive::Kind::Unclip);
         st.clips.pop_back();
     }},
    {29, "push_xform", PushXform},
    {30, "push_xform2", PushXform},
    {31, "pop_xform",
     [](Cursor&, State& st) {
         if (st.xforms.size() > 1)
             st.xforms.pop_back();
     }},
    {32, "polyline_normal", [](Cursor& c, State& st) { Points(c, st, Primitive::Kind::Polyline); }},
    {33, "lwpolyline", LwPolyline},
    {34, "material", [](Cursor&, State&) {}},
    {35, "mapper", [](Cursor&, State&) {}},
    {36, "unicode_text", [](Cursor& c, State& st) { Text(c, st, true, false); }},
    {37, "unknown37", [](Cursor&, State&) {}},
    {38, "unicode_text2", [](Cursor& c, State& st) { Text(c, st, true, true); }},
};

const Record* FindRecord(std::uint32_t type) {
    for (const Record& r : kRecords)
        if (r.type == type)
            return &r;
    return nullptr;
}

} // namespace

Graphics DecodeGraphics(std::span<const std::uint8_t> data, const std::string& codepage) {
    Graphics g;
    State st{codepage, {}, {kIdentity}, {}, g};
    Cursor head(data);
    std::uint32_t total = 0, count = 0;
    try {
        total = head.RL();
        count = head.RL();
    } catch (const Damage&) {
        g.problems.push_back("proxy graphics shorter than their header");
        return g;
    }
    if (total > data.size()) {
        g.problems.push_back("proxy graphics of " + std::to_string(total) + " bytes, " +
                             std::to_string(data.size()) + " present");
        total = std::uint32_t(data.size());
    }
    std::size_t at = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (total < at + 8) {
            g.problems.push_back("proxy graphics end after " + std::to_string(i) + " of " +
                                 std::to_string(count) + " records");
            break;
        }
        Cursor rc(data.subspan(at, 8));
        std::uint32_t size = rc.RL(), type = rc.RL();
        if (size < 8 || size > total - at) {
            g.problems.push_back("proxy graphics record " + std::to_string(i) + " of size " +
                                 std::to_string(size) + " runs past the data");
            break;
        }
        const Record* r = FindRecord(type);
        if (!r) {
            ++g.unknownRecords;
        } else {
            Cursor c(data.subspan(at + 8, size - 8));
            const std::size_t before = g.primitives.size();
            try {
                r->decode(c, st);
                ++g.records[r->name];
            } catch (const Damage& d) {
                g.primitives.resize(before);
                g.problems.push_back(std::string("proxy graphics ") + r->name + " record " +
                                     std::to_string(i) + ": " + d.what);
                break;
            }
        }
        at += size;
    }
    // Clips the graphics leave open end with them.
    for (auto open = st.clips.rbegin(); open != st.clips.rend(); ++open)
        if (*open)
            st.Add(Primitive::Kind::Unclip);
    return g;
}

} // namespace cad::proxy
