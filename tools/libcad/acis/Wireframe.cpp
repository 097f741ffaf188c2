#include "acis/Wireframe.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "acis/ModelerData.h"

namespace cad::acis {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

Vec3 V(const double d[3]) {
    return {d[0], d[1], d[2]};
}

// The body's placement: rows of the rotation, translation and scale.
struct Placement {
    Vec3 r[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;
    double scale = 1;
    Vec3 Point(Vec3 p) const { return Dir(p) + t; }
    Vec3 Dir(Vec3 p) const { return (r[0] * p.x + r[1] * p.y + r[2] * p.z) * scale; }
};

// The plane axes of a normal, as drawing coordinate systems derive them.
void OcsAxes(Vec3 n, Vec3& ax, Vec3& ay) {
    n = Unit(n);
    ax = (std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64) ? Cross({0, 1, 0}, n)
                                                                : Cross({0, 0, 1}, n);
    ax = Unit(ax);
    ay = Unit(Cross(n, ax));
}

class Reader {
  public:
    explicit Reader(const AcisFile& f) : m_f(f), m_prefix(f.version >= 700 ? 3 : 1) {}

    Edges Run() {
        Edges out;
        FindPlacement();
        for (const Record& r : m_f.records) {
            if (r.type == "face")
                ++out.faces;
            else if (r.type == "edge")
                Edge(r, out);
        }
        return out;
    }

  private:
    static void Push(Edges& out, EntityData d, Vec3 normal = {0, 0, 1}) {
        Entity e;
        e.extrusion = normal;
        e.data = std::move(d);
        out.edges.push_back(std::move(e));
    }
    const Record* At(std::optional<int64_t> p) const {
        if (!p || *p < 0 || size_t(*p) >= m_f.records.size())
            return nullptr;
        return &m_f.records[size_t(*p)];
    }
    Cursor After(const Record& r) const { return Cursor(r, m_prefix); }
    std::vector<int64_t> Pointers(const Record& r) const {
        std::vector<int64_t> p;
        for (size_t i = m_prefix; i < r.fields.size(); ++i)
            if (r.fields[i].kind == Token::Pointer)
                p.push_back(r.fields[i].i);
        return p;
    }

    // One placement for the file: that of its first body with a transform (a drawing's
    // solid holds one body).
    void FindPlacement() {
        for (const Record& r : m_f.records) {
            if (r.type != "body")
                continue;
            std::vector<int64_t> p = Pointers(r);
            const Record* t = p.empty() ? nullptr : At(p.back());
            if (!t || t->type != "transform")
                continue;
            // A transform has no third field before its own (it is not a modeler entity).
            Cursor c(*t, 1);
            if (m_prefix > 1)
                c.Number();
            while (c.Pointer()) {
            }
            // The binary form writes a transform's values as one text of SAT words.
            Record words;
            if (const Token* text = c.Peek(); text && text->kind == Token::Text) {
                std::istringstream in(text->s);
                for (std::string w; in >> w;)
                    words.fields.push_back(Token{Token::Word, 0, {0, 0, 0}, w});
                c = Cursor(words);
            }
            double v[4][3];
            for (auto& row : v)
                if (!c.Triple(row))
                    return;
            for (int k = 0; k < 3; ++k)
                m_place.r[k] = V(v[k]);
            m_place.t = V(v[3]);
            m_place.scale = c.Number().value_or(1);
            return;
        }
    }

    std::optional<Vec3> VertexPoint(std::optional<int64_t> vp) const {
        const Record* v = At(vp);
        if (!v || v->type != "vertex")
            return std::nullopt;
        std::vector<int64_t> p = Pointers(*v);
        const Record* pt = p.empty() ? nullptr : At(p.back());
        if (!pt || pt->type != "point")
            return std::nullopt;
        Cursor c = After(*pt);
        double d[3];
        if (!c.Triple(d))
            return std::nullopt;
        return m_place.Point(V(d));
    }

    void Edge(const Record& r, Edges& out) const {
        Cursor c = After(r);
        std::optional<int64_t> v0 = c.Pointer();
        c.Number(); // start parameter (from version 5)
        std::optional<int64_t> v1 = c.Pointer();
        c.Number();
        c.Pointer(); // a coedge
        std::optional<int64_t> curve = c.Pointer();
        bool reversed = c.Flag().value_or(false);
        std::optional<Vec3> a = VertexPoint(v0), b = VertexPoint(v1);
        if (!a || !b)
            return;
        bool closed = v0 == v1;
        const Record* cr = At(curve);
        if (cr && cr->type == "straight-curve") {
            if (!closed)
                Push(out, Line{*a, *b});
            return;
        }
        if (cr && cr->type == "ellipse-curve" && Ellipse(*cr, *a, *b, closed, reversed, out))
            return;
        if (cr && cr->type == "intcurve-curve" && Spline(*cr, out))
            return;
        if (!cr || closed)
            return; // a point-like edge (a cone's apex) draws nothing
        ++out.approximated;
        Push(out, Line{*a, *b});
    }

    bool Ellipse(const Record& r, Vec3 a, Vec3 b, bool closed, bool reversed, Edges& out) const {
        Cursor c = After(r);
        double cd[3], nd[3], md[3];
        if (!c.Triple(cd) || !c.Triple(nd) || !c.Triple(md))
            return false;
        double ratio = c.Number().value_or(1);
        Vec3 center = m_place.Point(V(cd)), n = Unit(m_place.Dir(V(nd)));
        Vec3 major = m_place.Dir(V(md));
        double len = Length(major);
        if (!(len > 0) || !std::isfinite(len) || !(ratio > 0))
            return false;
        if (reversed)
            std::swap(a, b); // the curve runs the other way round: its arc is b → a
        if (std::abs(ratio - 1) < 1e-9) {
            Vec3 ax, ay;
            OcsAxes(n, ax, ay);
            Vec3 oc{Dot(center, ax), Dot(center, ay), Dot(center, n)};
            if (closed) {
                Push(out, Circle{oc, len}, n);
                return true;
            }
            auto deg = [&](Vec3 p) {
                double d =
                    std::atan2(Dot(p - center, ay), Dot(p - center, ax)) * 180 / std::numbers::pi;
                return d < 0 ? d + 360 : d;
            };
            cad::Arc arc;
            arc.center = oc;
            arc.radius = len;
            arc.startAngle = deg(a);
            arc.endAngle = deg(b);
            Push(out, arc, n);
            return true;
        }
        Vec3 u = major * (1 / len), v = Cross(n, u);
        auto param = [&](Vec3 p) {
            double t = std::atan2(Dot(p - center, v) / ratio, Dot(p - center, u));
            return t < 0 ? t + kTwoPi : t;
        };
        cad::Ellipse e;
        e.center = center;
        e.majorAxis = major;
        e.ratio = ratio;
        e.startParam = closed ? 0 : param(a);
        e.endParam = closed ? kTwoPi : param(b);
        Push(out, e, n);
        return true;
    }

    // The B-spline approximation an intcurve carries ("nubs" / "nurbs" data).
    bool Spline(const Record& r, Edges& out) const {
        Cursor c = After(r);
        while (!c.AtEnd()) {
            const Token* t = c.Peek();
            if ((t->kind == Token::Word || t->kind == Token::Text) &&
                (t->s == "nubs" || t->s == "nurbs"))
                break;
            c.Skip();
        }
        std::optional<std::string> kind = c.Keyword();
        if (!kind)
            return false;
        bool rational = *kind == "nurbs";
        std::optional<double> degree = c.Number();
        c.Keyword(); // open / closed / periodic
        std::optional<double> count = c.Number();
        size_t left = r.fields.size();
        if (!degree || !count || *degree < 1 || *degree > 25 || *count < 2 || *count > left)
            return false;
        cad::Spline s;
        s.degree = int(*degree);
        std::vector<double> inner;
        for (int k = 0; k < int(*count); ++k) {
            std::optional<double> value = c.Number(), mult = c.Number();
            if (!value || !mult || *mult < 1 || *mult > s.degree + 1 || inner.size() > left)
                return false;
            inner.insert(inner.end(), size_t(*mult), *value);
        }
        // The stored knots leave out the first and the last of the full vector.
        if (inner.size() < size_t(s.degree))
            return false;
        size_t points = inner.size() - size_t(s.degree) + 1;
        if (points > left)
            return false;
        s.knots.push_back(inner.front());
        s.knots.insert(s.knots.end(), inner.begin(), inner.end());
        s.knots.push_back(inner.back());
        for (size_t k = 0; k < points; ++k) {
            double p[3];
            if (!c.Triple(p))
                return false;
            s.controlPoints.push_back(m_place.Point(V(p)));
            if (rational) {
                std::optional<double> w = c.Number();
                if (!w)
                    return false;
                s.weights.push_back(*w);
            }
        }
        if (rational)
            s.flags |= 4;
        Push(out, std::move(s));
        return true;
    }

    const AcisFile& m_f;
    size_t m_prefix;
    Placement m_place;
};

} // namespace

Edges EdgesOf(const AcisFile& f) {
    Reader r(f);
    return r.Run();
}

Edges EdgesOf(const UnknownEntity& u) {
    std::string data = ModelerData(u);
    if (data.empty())
        return Edges{{}, 0, 0, "no modeler data"};
    ParseResult p = ParseModelerData(data);
    if (!p.file)
        return Edges{{}, 0, 0, p.error};
    return EdgesOf(*p.file);
}

std::vector<Entity> Wireframe(const Entity& e) {
    std::vector<Entity> out;
    const auto* u = e.As<UnknownEntity>();
    if (!u || !IsModelerKind(u->dxfName))
        return out;
    Edges edges = EdgesOf(*u);
    for (Entity& w : edges.edges) {
        w.layer = e.layer;
        w.linetype = e.linetype;
        w.color = e.color;
        w.lineweight = e.lineweight;
        w.linetypeScale = e.linetypeScale;
        w.invisible = e.invisible;
        w.paperSpace = e.paperSpace;
        w.transparency = e.transparency;
        out.push_back(std::move(w));
    }
    return out;
}

} // namespace cad::acis
