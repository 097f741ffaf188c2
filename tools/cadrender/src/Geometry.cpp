#include "cadrender/Geometry.h"

namespace cadrender {

Xform Xform::operator*(const Xform& o) const {
    Xform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? m[i][3] : 0;
            for (int k = 0; k < 3; ++k)
                v += m[i][k] * o.m[k][j];
            r.m[i][j] = v;
        }
    }
    return r;
}

Xform Xform::Translate(const cad::Vec3& t) {
    Xform r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Xform Xform::Scale(const cad::Vec3& s) {
    Xform r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Xform Xform::RotateZ(double radians) {
    Xform r;
    double c = std::cos(radians), s = std::sin(radians);
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Xform Xform::FromAxes(const cad::Vec3& x, const cad::Vec3& y, const cad::Vec3& z,
                      const cad::Vec3& o) {
    Xform r;
    const cad::Vec3* cols[4] = {&x, &y, &z, &o};
    for (int j = 0; j < 4; ++j) {
        r.m[0][j] = cols[j]->x;
        r.m[1][j] = cols[j]->y;
        r.m[2][j] = cols[j]->z;
    }
    return r;
}

Xform Xform::Ocs(const cad::Vec3& extrusion) {
    cad::Vec3 n = cad::Unit(extrusion);
    if (std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12 && n.z > 0)
        return {};
    // The arbitrary axis rule of the drawing format.
    const double limit = 1.0 / 64.0;
    cad::Vec3 ax = (std::abs(n.x) < limit && std::abs(n.y) < limit) ? cad::Cross({0, 1, 0}, n)
                                                                    : cad::Cross({0, 0, 1}, n);
    ax = cad::Unit(ax);
    cad::Vec3 ay = cad::Unit(cad::Cross(n, ax));
    return FromAxes(ax, ay, n, {0, 0, 0});
}

} // namespace cadrender
