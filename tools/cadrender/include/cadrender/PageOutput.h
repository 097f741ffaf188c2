#pragma once
#include "cadrender/Renderer.h"
#include <cad/Status.h>
#include <cairo.h>
#include <functional>
#include <string>

namespace cadrender {

struct PageSize {
    double width = 800, height = 600; // points
};

// The free border around the fitted drawing on a page of that size.
double PageMargin(const PageSize& page);

// Paints the paper colour and the scene through `view` onto `cr`; nothing is
// drawn within `border` device units of the surface's edges.
void PaintScene(cairo_t* cr, const Scene& scene, const Affine2& view, const RenderOptions& options,
                double pointToDevice = 1, double border = 0);
// The same for a drawing walked straight onto the surface: `draw` hands its primitives
// to the device it is given (see WalkModelSpace).
void PaintScene(cairo_t* cr, const std::function<void(Device&)>& draw, const Affine2& view,
                const RenderOptions& options, double pointToDevice = 1, double border = 0);

// A one-page vector PDF with the scene fitted to the page; what reaches past the
// fitted extents (entities left out of the fit) is cut off at the margin.
cad::Status WritePdf(const Scene& scene, const std::string& path, const PageSize& page,
                     const RenderOptions& options);
// The same for a drawing walked straight onto the page, fitted to `extents`:
// `draw` hands its primitives to the device it is given (see WalkModelSpace).
cad::Status WritePdf(const Box& extents, const std::function<void(Device&)>& draw,
                     const std::string& path, const PageSize& page, const RenderOptions& options);

} // namespace cadrender
