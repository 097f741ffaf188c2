#include "PageReader.h"

#include "GraphicsDevice.h"
#include "pdfsupport/RunDeadline.h"

namespace pdf2cad {
namespace {

// The name of optional-content group `i` if it starts hidden, which it then
// no longer is; null otherwise.
const char* LayerNameIfHidden(fz_context* ctx, pdf_document* pdf, int i) {
    const char* name = nullptr;
    fz_var(name);
    fz_try(ctx) {
        if (!pdf_layer_is_enabled(ctx, pdf, i)) {
            name = pdf_layer_name(ctx, pdf, i);
            pdf_enable_layer(ctx, pdf, i, 1);
        }
    }
    fz_catch(ctx) name = nullptr;
    return name;
}

bool RunPage(fz_context* ctx, fz_page* page, fz_device* dev, fz_cookie* cookie) {
    bool ok = true;
    fz_try(ctx) {
        fz_run_page(ctx, page, dev, fz_identity, cookie);
        fz_close_device(ctx, dev);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

} // namespace

std::vector<std::string> ShowAllLayers(const pdfsupport::PdfDocument& doc) {
    std::vector<std::string> hidden;
    fz_context* ctx = doc.context();
    pdf_document* pdf = pdf_specifics(ctx, doc.document());
    if (!pdf)
        return hidden;
    int count = 0;
    fz_var(count);
    fz_try(ctx) count = pdf_count_layers(ctx, pdf);
    fz_catch(ctx) count = 0;
    for (int i = 0; i < count; ++i)
        if (const char* name = LayerNameIfHidden(ctx, pdf, i))
            hidden.emplace_back(name);
    return hidden;
}

bool ReadPage(const pdfsupport::PdfDocument& doc, int index, PageGraphics& out,
              PageConsumer& consumer, std::string& error) {
    fz_context* ctx = doc.context();
    fz_page* page = doc.LoadPage(index, error);
    if (!page)
        return false;
    fz_rect bounds;
    bool ok = pdfsupport::PageBounds(ctx, page, bounds, error);
    if (ok) {
        pdfsupport::RunDeadline deadline;
        fz_device* dev = NewGraphicsDevice(ctx, bounds, out, consumer);
        ok = dev && RunPage(ctx, page, dev, deadline.cookie()) && !GraphicsDeviceFailed(dev) &&
             !deadline.expired();
        if (!ok)
            error = "cannot read page " + std::to_string(index + 1) + ": " +
                    (deadline.expired() ? deadline.reason()
                     : dev              ? pdfsupport::LastError(ctx)
                                        : std::string("out of memory"));
        fz_drop_device(ctx, dev);
    }
    fz_drop_page(ctx, page);
    return ok;
}

} // namespace pdf2cad
