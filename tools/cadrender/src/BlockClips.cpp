#include "cadrender/BlockClips.h"
#include "cadrender/Geometry.h"

#include <cmath>
#include <optional>

namespace cadrender {
namespace {

// Twelve values, row by row: a 3x4 affine map (translation in the last column).
Xform FromRows(const std::vector<double>& v) {
    Xform x;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            x.m[r][c] = v[std::size_t(r * 4 + c)];
    return x;
}

std::optional<Xform> Inverse(const Xform& a) {
    const auto& m = a.m;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!std::isfinite(det) || std::abs(det) < 1e-300)
        return std::nullopt;
    Xform r;
    auto& n = r.m;
    n[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    n[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    n[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    n[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    n[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    n[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    n[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    n[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    n[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    for (int i = 0; i < 3; ++i)
        n[i][3] = -(n[i][0] * m[0][3] + n[i][1] * m[1][3] + n[i][2] * m[2][3]);
    return r;
}

} // namespace

std::vector<cad::Vec3> SpatialFilterBoundary(const cad::Tags& tags) {
    // After the subclass marker: the count (70), the points (10/20), the boundary's plane
    // (210) and origin (11), whether it clips (71), front and back planes (72 with 40,
    // 73 with 41), then twelve values of the inverse of the reference's transform at the
    // time of clipping and twelve of the boundary's own transform.
    std::size_t i = 0;
    while (i < tags.size() && !(tags[i].code == 100 && tags[i].value == "AcDbSpatialFilter"))
        ++i;
    std::vector<cad::Vec3> pts;
    cad::Vec3 normal{0, 0, 1}, origin;
    bool on = false, frontPlane = false;
    std::vector<double> matrices;
    for (++i; i < tags.size(); ++i) {
        const cad::Tag& t = tags[i];
        switch (t.code) {
        case 10:
            pts.push_back({t.AsDouble(), 0, 0});
            break;
        case 20:
            if (!pts.empty())
                pts.back().y = t.AsDouble();
            break;
        case 210:
            normal.x = t.AsDouble();
            break;
        case 220:
            normal.y = t.AsDouble();
            break;
        case 230:
            normal.z = t.AsDouble();
            break;
        case 11:
            origin.x = t.AsDouble();
            break;
        case 21:
            origin.y = t.AsDouble();
            break;
        case 31:
            origin.z = t.AsDouble();
            break;
        case 71:
            on = t.AsInt() != 0;
            break;
        case 72:
            frontPlane = t.AsInt() != 0;
            break;
        case 40:
            if (frontPlane && matrices.empty())
                frontPlane = false; // the front plane's distance, not a matrix value
            else
                matrices.push_back(t.AsDouble());
            break;
        default:
            break;
        }
    }
    if (!on || matrices.size() < 24 || pts.size() < 2)
        return {};
    if (pts.size() == 2) { // two opposite corners
        const cad::Vec3 a = pts[0], b = pts[1];
        pts = {a, {b.x, a.y, 0}, b, {a.x, b.y, 0}};
    }
    const Xform inverseBlock = FromRows({matrices.begin(), matrices.begin() + 12});
    const std::optional<Xform> fromBoundary =
        Inverse(FromRows({matrices.begin() + 12, matrices.begin() + 24}));
    if (!fromBoundary)
        return {};
    const Xform toBlock =
        inverseBlock * *fromBoundary * Xform::Translate(origin) * Xform::Ocs(normal);
    std::vector<cad::Vec3> out;
    out.reserve(pts.size());
    for (const cad::Vec3& p : pts) {
        const cad::Vec3 q = toBlock.Apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return {};
        out.push_back(q);
    }
    return out;
}

BlockClips::BlockClips(const cad::Drawing& d) {
    // A filter's owner is the ACAD_FILTER dictionary's SPATIAL entry holder, whose owner
    // is the extension dictionary, whose owner is the reference.
    std::unordered_map<cad::Handle, cad::Handle> ownerOf;
    std::vector<const cad::Object*> filters;
    for (const cad::Object& o : d.objects) {
        if (o.dxfName == "DICTIONARY")
            ownerOf.emplace(o.handle, o.owner);
        else if (o.dxfName == "SPATIAL_FILTER")
            filters.push_back(&o);
    }
    for (const cad::Object* f : filters) {
        auto filterDict = ownerOf.find(f->owner);
        if (filterDict == ownerOf.end())
            continue;
        auto xdict = ownerOf.find(filterDict->second);
        if (xdict == ownerOf.end() || xdict->second == 0)
            continue;
        std::vector<cad::Vec3> boundary = SpatialFilterBoundary(f->tags);
        if (!boundary.empty())
            m_byInsert.emplace(xdict->second, std::move(boundary));
    }
}

const std::vector<cad::Vec3>* BlockClips::Find(cad::Handle insert) const {
    if (insert == 0)
        return nullptr;
    auto it = m_byInsert.find(insert);
    return it == m_byInsert.end() ? nullptr : &it->second;
}

} // namespace cadrender
