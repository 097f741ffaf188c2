#pragma once
#include "cadrender/Geometry.h"
#include <cstdint>
#include <vector>

namespace cadrender {

// A plan-view path in drawing units: sub-paths of lines and cubic curves.
class Path {
  public:
    enum class Op : std::uint8_t { Move, Line, Curve, Close };
    // An arc as Arc() was given it, and the ops that draw it (its first Move
    // or Line, then its curves), for back ends that keep arcs as arcs.
    struct ArcSpan {
        Affine2 map;
        Vec2 center;
        double radius = 0, a0 = 0, a1 = 0;
        std::size_t firstOp = 0, opCount = 0;
    };

    void MoveTo(Vec2 p);
    void LineTo(Vec2 p);
    void CurveTo(Vec2 c1, Vec2 c2, Vec2 p);
    void Close();
    // Circular arc about `center` from angle a0 to a1 (radians, a1 < a0 runs clockwise),
    // mapped through `map` (curves stay exact under affine maps). Starts a sub-path
    // unless `connect` and one is open.
    void Arc(const Affine2& map, Vec2 center, double radius, double a0, double a1, bool connect);
    void Polyline(const std::vector<Vec2>& pts, bool closed);

    bool Empty() const { return m_ops.empty(); }
    const std::vector<Op>& Ops() const { return m_ops; }
    const std::vector<Vec2>& Points() const { return m_pts; }
    const std::vector<ArcSpan>& Arcs() const { return m_arcs; }
    Box Bounds() const; // of the control points: a cover of the curve
    void Transform(const Affine2& m);

  private:
    std::vector<Op> m_ops;
    std::vector<Vec2> m_pts;
    std::vector<ArcSpan> m_arcs;
    bool m_open = false;
};

} // namespace cadrender
