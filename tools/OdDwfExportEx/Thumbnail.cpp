#include "Thumbnail.h"

#include <algorithm>
#include <cadrender/PageOutput.h>
#include <cairo.h>
#include <cmath>

namespace oddwf {
namespace {
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

Thumbnail RenderThumbnail(const std::function<void(cadrender::Device&)>& draw,
                          const SheetGeometry& sheet, int longSide) {
    Thumbnail t;
    const double aspect = sheet.paper.width / sheet.paper.height;
    t.width = aspect >= 1 ? longSide : std::max(1, int(std::lround(longSide * aspect)));
    t.height = aspect >= 1 ? std::max(1, int(std::lround(longSide / aspect))) : longSide;
    // Drawing units -> pixels, y down: through the sheet's logical coordinates.
    const double k = t.width / (sheet.paper.width * sheet.logicalPerPaperUnit);
    const double ox = sheet.offsetX - kLogicalPaperOrigin, oy = sheet.offsetY - kLogicalPaperOrigin;
    const cadrender::Affine2 view{sheet.scale * k,  0,      0,
                                  -sheet.scale * k, ox * k, t.height - oy * k};
    const double pointsPerPaperUnit = 72 / sheet.paper.UnitsPerInch();
    const double pointToPixel = t.width / (sheet.paper.width * pointsPerPaperUnit);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, t.width, t.height);
    cairo_t* cr = cairo_create(surface);
    cadrender::PaintScene(cr, draw, view, cadrender::RenderOptions{}, pointToPixel);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, AppendPng, &t.png) != CAIRO_STATUS_SUCCESS)
        t.png.clear();
    cairo_surface_destroy(surface);
    return t;
}

} // namespace oddwf
