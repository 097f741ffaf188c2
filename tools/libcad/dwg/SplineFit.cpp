#include "SplineFit.h"

#include <cmath>
#include <vector>

namespace cad::dwg {
namespace {

bool IsZero(const Vec3& a) {
    return a.x == 0 && a.y == 0 && a.z == 0;
}

// Cubic B-spline basis values at x in knot span i (i-3 .. i).
void Basis(const std::vector<double>& t, size_t i, double x, double n[4]) {
    double left[4] = {0, 0, 0, 0}, right[4] = {0, 0, 0, 0};
    n[0] = 1;
    for (int j = 1; j <= 3; ++j) {
        left[j] = x - t[i + 1 - size_t(j)];
        right[j] = t[i + size_t(j)] - x;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            double tmp = n[r] / (right[r + 1] + left[j - r]);
            n[r] = saved + right[r + 1] * tmp;
            saved = left[j - r] * tmp;
        }
        n[j] = saved;
    }
}

} // namespace

void DeriveControlPoints(Spline& s) {
    const std::vector<Vec3>& q = s.fitPoints;
    if (s.degree != 3 || q.size() < 2 || !s.controlPoints.empty())
        return;
    const size_t n = q.size() - 1;
    std::vector<double> u(n + 1, 0.0);
    for (size_t k = 1; k <= n; ++k) {
        double d = Length(q[k] - q[k - 1]);
        if (!(d > 0) || !std::isfinite(d))
            return;
        u[k] = u[k - 1] + d;
    }
    std::vector<double> t(4, u[0]);
    for (size_t k = 1; k < n; ++k)
        t.push_back(u[k]);
    t.insert(t.end(), 4, u[n]);

    // The system is tridiagonal: row r holds sub[r], diag[r], sup[r].
    const size_t m = n + 3;
    std::vector<double> sub(m, 0), diag(m, 0), sup(m, 0);
    std::vector<Vec3> rhs(m);
    diag[0] = 1;
    rhs[0] = q[0];
    // Each end: its stored tangent fixes the first derivative; without one
    // the curvature there is zero (the writing program's choice).
    if (!IsZero(s.startTangent)) {
        sub[1] = -1;
        diag[1] = 1;
        rhs[1] = s.startTangent * ((t[4] - t[0]) / 3);
    } else {
        sub[1] = 1 / (t[4] - u[0]);
        diag[1] = -(1 / (t[5] - u[0]) + 1 / (t[4] - u[0]));
        sup[1] = 1 / (t[5] - u[0]);
    }
    for (size_t k = 1; k < n; ++k) {
        double b[4];
        Basis(t, k + 3, u[k], b); // u[k] is knot k+3: functions k .. k+2 are non-zero
        sub[k + 1] = b[0];
        diag[k + 1] = b[1];
        sup[k + 1] = b[2];
        rhs[k + 1] = q[k];
    }
    if (!IsZero(s.endTangent)) {
        diag[n + 1] = -1;
        sup[n + 1] = 1;
        rhs[n + 1] = s.endTangent * ((u[n] - t[n + 2]) / 3);
    } else {
        sub[n + 1] = 1 / (u[n] - t[n + 1]);
        diag[n + 1] = -(1 / (u[n] - t[n + 2]) + 1 / (u[n] - t[n + 1]));
        sup[n + 1] = 1 / (u[n] - t[n + 2]);
    }
    diag[n + 2] = 1;
    rhs[n + 2] = q[n];

    for (size_t r = 1; r < m; ++r) {
        if (std::fabs(diag[r - 1]) < 1e-12)
            return;
        double f = sub[r] / diag[r - 1];
        diag[r] -= f * sup[r - 1];
        rhs[r] = rhs[r] - rhs[r - 1] * f;
    }
    std::vector<Vec3> p(m);
    for (size_t r = m; r-- > 0;) {
        if (std::fabs(diag[r]) < 1e-12)
            return;
        Vec3 v = r + 1 < m ? rhs[r] - p[r + 1] * sup[r] : rhs[r];
        p[r] = v * (1 / diag[r]);
    }
    s.knots = std::move(t);
    s.controlPoints = std::move(p);
}

} // namespace cad::dwg
