#include "cadrender/PageOutput.h"
#include "Palette.h"
#include "cadrender/CairoDevice.h"
#include <algorithm>
#include <cairo-pdf.h>
#include <functional>

namespace cadrender {

double PageMargin(const PageSize& page) {
    return std::min(page.width, page.height) * 0.04;
}

namespace {

// Passes on only what may show inside `visible` (plan view), as DisplayList::Replay does.
class VisibleOnly : public Device {
  public:
    VisibleOnly(Device& out, const Box& visible) : m_out(out), m_visible(visible) {}
    void StrokePath(const Path& path, const Stroke& stroke) override {
        if (StrokeBounds(path, stroke).Overlaps(m_visible))
            m_out.StrokePath(path, stroke);
    }
    void FillPath(const Path& path, const Rgb& color) override {
        if (path.Bounds().Overlaps(m_visible))
            m_out.FillPath(path, color);
    }
    void FillGradient(const Path& path, const Gradient& g) override {
        if (path.Bounds().Overlaps(m_visible))
            m_out.FillGradient(path, g);
    }
    void DrawText(const TextRun& run) override {
        if (TextBounds(run).Overlaps(m_visible))
            m_out.DrawText(run);
    }
    void BeginEntity(const EntityStyle& style) override { m_out.BeginEntity(style); }
    void PushClip(const Path& boundary) override { m_out.PushClip(boundary); }
    void PopClip() override { m_out.PopClip(); }

  private:
    Device& m_out;
    Box m_visible;
};

// Paints the paper colour, then hands `draw` a device onto `cr` through `view` and the
// plan-view box that shows.
void Paint(cairo_t* cr, const Affine2& view, const RenderOptions& options, double pointToDevice,
           double border, const std::function<void(Device& device, const Box& visible)>& draw) {
    Rgb bg = BackgroundColor(options);
    cairo_save(cr);
    cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
    cairo_paint(cr);
    cairo_restore(cr);
    // What lies outside the surface is not drawn (a zoomed-in view).
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_save(cr);
    if (border > 0 && x1 - x0 > 2 * border && y1 - y0 > 2 * border) {
        x0 += border, y0 += border, x1 -= border, y1 -= border;
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
    }
    const Affine2 back = view.Inverse();
    Box visible;
    for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}})
        visible.Add(back.Apply(p));
    CairoDevice device(cr, view, pointToDevice);
    draw(device, visible);
    cairo_restore(cr);
}

cad::Status WritePdfPage(const Box& extents, const std::string& path, const PageSize& page,
                         const RenderOptions& options,
                         const std::function<void(Device& device, const Box& visible)>& draw) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), page.width, page.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return cad::Status::Error("cannot create the PDF: " + why);
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quillon OdPdfExportEx");
    cairo_t* cr = cairo_create(surface);
    // Thick lines at the extents may reach a little into the margin; the rest stays paper.
    const double margin = PageMargin(page);
    Paint(cr, FitToPage(extents, page.width, page.height, margin), options, 1, margin * 0.8, draw);
    cairo_show_page(cr);
    cairo_status_t drawStatus = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_status_t status =
        drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return cad::Status::Error(std::string("cannot write the PDF: ") +
                                  cairo_status_to_string(status));
    return cad::Status::Ok();
}

} // namespace

void PaintScene(cairo_t* cr, const Scene& scene, const Affine2& view, const RenderOptions& options,
                double pointToDevice, double border) {
    Paint(cr, view, options, pointToDevice, border,
          [&](Device& device, const Box& visible) { scene.items.Replay(device, visible); });
}

void PaintScene(cairo_t* cr, const std::function<void(Device&)>& draw, const Affine2& view,
                const RenderOptions& options, double pointToDevice, double border) {
    Paint(cr, view, options, pointToDevice, border, [&](Device& device, const Box& visible) {
        VisibleOnly shown(device, visible);
        draw(shown);
    });
}

cad::Status WritePdf(const Scene& scene, const std::string& path, const PageSize& page,
                     const RenderOptions& options) {
    return WritePdfPage(
        scene.extents, path, page, options,
        [&](Device& device, const Box& visible) { scene.items.Replay(device, visible); });
}

cad::Status WritePdf(const Box& extents, const std::function<void(Device&)>& draw,
                     const std::string& path, const PageSize& page, const RenderOptions& options) {
    return WritePdfPage(extents, path, page, options, [&](Device& device, const Box& visible) {
        VisibleOnly shown(device, visible);
        draw(shown);
    });
}

} // namespace cadrender
