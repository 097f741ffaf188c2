#include "DamagedValues.h"
#include <cmath>

namespace cad {

namespace {
// Far beyond the largest coordinate, radius or angle a real drawing holds.
constexpr double kAbsurd = 1e100;

bool Absurd(double v) {
    return !(std::abs(v) <= kAbsurd);
}
bool Absurd(const Vec3& p) {
    return Absurd(p.x) || Absurd(p.y) || Absurd(p.z);
}
bool AnyAbsurd(std::initializer_list<double> values) {
    for (double v : values)
        if (Absurd(v))
            return true;
    return false;
}
template <class T, class F> bool AnyOf(const std::vector<T>& list, F bad) {
    for (const T& x : list)
        if (bad(x))
            return true;
    return false;
}
bool TextAbsurd(const Text& t) {
    return Absurd(t.insert) || Absurd(t.alignPoint) || AnyAbsurd({t.height, t.rotation});
}
} // namespace

bool HoldsDamagedValue(const Entity& e) {
    if (Absurd(e.extrusion) || AnyAbsurd({e.thickness, e.linetypeScale}))
        return true;
    if (auto* l = e.As<Line>())
        return Absurd(l->start) || Absurd(l->end);
    if (auto* p = e.As<Point>())
        return Absurd(p->position);
    if (auto* c = e.As<Circle>())
        return Absurd(c->center) || Absurd(c->radius);
    if (auto* a = e.As<Arc>())
        return Absurd(a->center) || AnyAbsurd({a->radius, a->startAngle, a->endAngle});
    if (auto* el = e.As<Ellipse>())
        return Absurd(el->center) || Absurd(el->majorAxis) ||
               AnyAbsurd({el->ratio, el->startParam, el->endParam});
    if (auto* lw = e.As<LwPolyline>())
        return AnyOf(lw->vertices, [](const LwVertex& v) {
            return AnyAbsurd({v.x, v.y, v.bulge, v.startWidth, v.endWidth});
        });
    if (auto* pl = e.As<Polyline>())
        return AnyOf(pl->vertices,
                     [](const Vertex& v) { return Absurd(v.position) || Absurd(v.bulge); });
    if (auto* sp = e.As<Spline>())
        return AnyOf(sp->controlPoints, [](const Vec3& p) { return Absurd(p); }) ||
               AnyOf(sp->fitPoints, [](const Vec3& p) { return Absurd(p); }) ||
               AnyOf(sp->knots, [](double k) { return Absurd(k); });
    if (auto* t = e.As<Text>())
        return TextAbsurd(*t);
    if (auto* t = e.As<Attrib>())
        return TextAbsurd(*t);
    if (auto* t = e.As<AttDef>())
        return TextAbsurd(*t);
    if (auto* m = e.As<MText>())
        return Absurd(m->insert) || AnyAbsurd({m->height, m->rotation, m->refWidth});
    if (auto* i = e.As<Insert>())
        return Absurd(i->insert) || Absurd(i->scale) ||
               AnyAbsurd({i->rotation, i->columnSpacing, i->rowSpacing});
    return false;
}

void LeaveOutDamaged(Drawing& d, std::map<std::string, std::size_t>& leftOut) {
    for (Block& b : d.blocks)
        std::erase_if(b.entities, [&](const Entity& e) {
            if (!HoldsDamagedValue(e))
                return false;
            ++leftOut[e.DxfName()];
            return true;
        });
}

bool HoldsDamagedValue(const Tags& tags, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e && i < tags.size(); ++i) {
        const Tag& t = tags[i];
        if (t.code >= 1000 || TypeOfCode(t.code) != TagType::Double)
            continue;
        double v = 0;
        const std::errc parsed = t.ParseDouble(v);
        if (parsed == std::errc::result_out_of_range || (parsed == std::errc() && Absurd(v)))
            return true;
    }
    return false;
}

} // namespace cad
