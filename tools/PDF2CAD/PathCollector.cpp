#include "PathCollector.h"

#include <utility>

namespace pdf2cad {
namespace {

struct PathBuilder {
    const PageMapping* page;
    fz_matrix ctm;
    std::vector<SubPath> subpaths;
    Point current;       // in millimetres
    fz_point currentPdf; // in path space, for quadratic and v/y curves
    bool failed = false;

    Point Map(float x, float y) const {
        return page->ToMm(fz_transform_point(fz_make_point(x, y), ctm));
    }

    SubPath& Open() {
        if (subpaths.empty() || subpaths.back().closed) {
            subpaths.push_back({});
            subpaths.back().start = current;
        }
        return subpaths.back();
    }
    void MoveTo(float x, float y) {
        current = Map(x, y);
        currentPdf = fz_make_point(x, y);
        if (!subpaths.empty() && subpaths.back().segments.empty())
            subpaths.back().start = current;
        else
            subpaths.push_back({current, {}, false});
    }
    void LineTo(float x, float y) {
        SubPath& sub = Open();
        current = Map(x, y);
        currentPdf = fz_make_point(x, y);
        sub.segments.push_back({false, {}, {}, current});
    }
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
        SubPath& sub = Open();
        current = Map(x3, y3);
        currentPdf = fz_make_point(x3, y3);
        sub.segments.push_back({true, Map(x1, y1), Map(x2, y2), current});
    }
    void Close() {
        if (subpaths.empty())
            return;
        subpaths.back().closed = true;
        current = subpaths.back().start;
    }
};

template <class F> void Guarded(void* arg, F&& f) {
    auto* builder = static_cast<PathBuilder*>(arg);
    try {
        f(*builder);
    } catch (...) {
        builder->failed = true;
    }
}

void WalkMove(fz_context*, void* arg, float x, float y) {
    Guarded(arg, [&](PathBuilder& b) { b.MoveTo(x, y); });
}
void WalkLine(fz_context*, void* arg, float x, float y) {
    Guarded(arg, [&](PathBuilder& b) { b.LineTo(x, y); });
}
void WalkCurve(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
    Guarded(arg, [&](PathBuilder& b) { b.CurveTo(x1, y1, x2, y2, x3, y3); });
}
void WalkClose(fz_context*, void* arg) {
    Guarded(arg, [&](PathBuilder& b) { b.Close(); });
}
void WalkQuad(fz_context*, void* arg, float x1, float y1, float x2, float y2) {
    Guarded(arg, [&](PathBuilder& b) {
        // The cubic with the same curve: controls two thirds towards the quadratic's.
        const fz_point p0 = b.currentPdf;
        b.CurveTo(p0.x + 2.f / 3.f * (x1 - p0.x), p0.y + 2.f / 3.f * (y1 - p0.y),
                  x2 + 2.f / 3.f * (x1 - x2), y2 + 2.f / 3.f * (y1 - y2), x2, y2);
    });
}
void WalkCurveV(fz_context*, void* arg, float x2, float y2, float x3, float y3) {
    Guarded(arg,
            [&](PathBuilder& b) { b.CurveTo(b.currentPdf.x, b.currentPdf.y, x2, y2, x3, y3); });
}
void WalkCurveY(fz_context*, void* arg, float x1, float y1, float x3, float y3) {
    Guarded(arg, [&](PathBuilder& b) { b.CurveTo(x1, y1, x3, y3, x3, y3); });
}
void WalkRect(fz_context*, void* arg, float x1, float y1, float x2, float y2) {
    Guarded(arg, [&](PathBuilder& b) {
        b.MoveTo(x1, y1);
        b.LineTo(x2, y1);
        b.LineTo(x2, y2);
        b.LineTo(x1, y2);
        b.Close();
    });
}

const fz_path_walker kWalker = {WalkMove, WalkLine,   WalkCurve,  WalkClose,
                                WalkQuad, WalkCurveV, WalkCurveY, WalkRect};

bool WalkPathC(fz_context* ctx, const fz_path* path, PathBuilder& builder) {
    bool ok = true;
    fz_try(ctx) fz_walk_path(ctx, path, &kWalker, &builder);
    fz_catch(ctx) ok = false;
    return ok && !builder.failed;
}

} // namespace

bool CollectPath(fz_context* ctx, const fz_path* path, fz_matrix ctm, const PageMapping& page,
                 std::vector<SubPath>& out) {
    PathBuilder builder{&page, ctm, {}, {}, {}};
    if (!WalkPathC(ctx, path, builder))
        return false;
    for (SubPath& sub : builder.subpaths) {
        bool usable = !sub.segments.empty() && Finite(sub.start);
        for (const Segment& seg : sub.segments)
            usable = usable && Finite(seg.to) && Finite(seg.c1) && Finite(seg.c2);
        if (usable)
            out.push_back(std::move(sub));
    }
    return true;
}

} // namespace pdf2cad
