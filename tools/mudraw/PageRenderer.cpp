#include "PageRenderer.h"

#include "pdfsupport/FitzContext.h"
#include "pdfsupport/RunDeadline.h"

#include <algorithm>
#include <fstream>

namespace mudraw {
namespace {

fz_display_list* RecordPage(fz_context* ctx, fz_page* page, fz_cookie* cookie) {
    fz_display_list* list = nullptr;
    fz_device* dev = nullptr;
    fz_var(list);
    fz_var(dev);
    fz_try(ctx) {
        list = fz_new_display_list(ctx, fz_bound_page(ctx, page));
        dev = fz_new_list_device(ctx, list);
        fz_run_page(ctx, page, dev, fz_identity, cookie);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) fz_drop_device(ctx, dev);
    fz_catch(ctx) {
        fz_drop_display_list(ctx, list);
        list = nullptr;
    }
    return list;
}

fz_pixmap* NewBand(fz_context* ctx, fz_irect box) {
    fz_pixmap* pix = nullptr;
    fz_var(pix);
    fz_try(ctx) pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
    fz_catch(ctx) pix = nullptr;
    return pix;
}

// Draws the rows of `pix` (placed by its x, y) on white.
bool DrawBand(fz_context* ctx, fz_display_list* list, fz_matrix ctm, fz_pixmap* pix) {
    bool ok = true;
    fz_device* dev = nullptr;
    fz_var(dev);
    fz_try(ctx) {
        fz_clear_pixmap_with_value(ctx, pix, 255);
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        fz_run_display_list(ctx, list, dev, ctm, fz_rect_from_irect(fz_pixmap_bbox(ctx, pix)),
                            nullptr);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) fz_drop_device(ctx, dev);
    fz_catch(ctx) ok = false;
    return ok;
}

// The SVG is assembled in memory: vectors are small, and its size attributes
// are adjusted before the file is written.
fz_buffer* SvgOf(fz_context* ctx, fz_page* page, fz_matrix ctm, float w, float h,
                 fz_cookie* cookie) {
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    fz_device* dev = nullptr;
    fz_var(buffer);
    fz_var(out);
    fz_var(dev);
    fz_try(ctx) {
        buffer = fz_new_buffer(ctx, 64 * 1024);
        out = fz_new_output_with_buffer(ctx, buffer);
        dev = fz_new_svg_device(ctx, out, w, h, FZ_SVG_TEXT_AS_PATH, 1);
        fz_run_page(ctx, page, dev, ctm, cookie);
        fz_close_device(ctx, dev);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_output(ctx, out);
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, buffer);
        buffer = nullptr;
    }
    return buffer;
}

// MuPDF sizes the picture in points; the image is asked for in pixels.
void SizeInPixels(std::string& svg, int w, int h) {
    const std::string inPoints =
        "width=\"" + std::to_string(w) + "pt\" height=\"" + std::to_string(h) + "pt\"";
    const size_t at = svg.find(inPoints);
    if (at != std::string::npos && at < 512)
        svg.replace(at, inPoints.size(),
                    "width=\"" + std::to_string(w) + "px\" height=\"" + std::to_string(h) + "px\"");
}

} // namespace

bool RenderRaster(fz_context* ctx, fz_page* page, const PagePlan& plan, int bandHeight,
                  ImageSink& sink, std::string& error) {
    const int width = plan.Width();
    const int height = plan.Height();
    const std::size_t rowBytes = std::size_t(width) * 3;
    const int rows = std::max(
        1, std::min({bandHeight, height, int(std::max<std::size_t>(1, kMaxBandBytes / rowBytes))}));

    pdfsupport::RunDeadline deadline;
    fz_display_list* list = RecordPage(ctx, page, deadline.cookie());
    if (!list || deadline.expired()) {
        error = deadline.expired() ? deadline.reason()
                                   : "cannot read the page: " + pdfsupport::LastError(ctx);
        fz_drop_display_list(ctx, list);
        return false;
    }
    fz_irect bandBox = plan.box;
    bandBox.y1 = bandBox.y0 + rows;
    fz_pixmap* pix = NewBand(ctx, bandBox);
    bool ok = pix != nullptr;
    if (!ok)
        error = "not enough memory for a band of " + std::to_string(width) + " x " +
                std::to_string(rows) + " pixels";
    else
        ok = sink.Begin(width, height, error);
    // One band pixmap moved down the page; the last band is cut to the page.
    for (int y = 0; ok && y < height; y += rows) {
        pix->y = plan.box.y0 + y;
        pix->h = std::min(rows, height - y);
        if (!DrawBand(ctx, list, plan.ctm, pix)) {
            error = "cannot render the page: " + pdfsupport::LastError(ctx);
            ok = false;
        } else {
            ok = sink.WriteRows(pix->samples, pix->h, pix->stride, error);
        }
    }
    if (ok)
        ok = sink.Finish(error);
    fz_drop_pixmap(ctx, pix);
    fz_drop_display_list(ctx, list);
    return ok;
}

bool RenderSvg(fz_context* ctx, fz_page* page, const PagePlan& plan, const std::string& path,
               std::string& error) {
    // The page's origin is moved to the image's corner.
    const fz_matrix ctm =
        fz_concat(plan.ctm, fz_translate(float(-plan.box.x0), float(-plan.box.y0)));
    pdfsupport::RunDeadline deadline;
    fz_buffer* buffer =
        SvgOf(ctx, page, ctm, float(plan.Width()), float(plan.Height()), deadline.cookie());
    if (!buffer || deadline.expired()) {
        error = deadline.expired() ? deadline.reason()
                                   : "cannot draw the page as SVG: " + pdfsupport::LastError(ctx);
        fz_drop_buffer(ctx, buffer);
        return false;
    }
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    std::string svg(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, buffer);
    SizeInPixels(svg, plan.Width(), plan.Height());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(svg.data(), std::streamsize(svg.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace mudraw
