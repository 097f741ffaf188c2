// Fuzz target: any bytes through page measuring, banded rendering and SVG
// output of mudraw, at a small size, with the encoders replaced by a sink
// that checks what it is fed.

#include "PagePlan.h"
#include "PageRenderer.h"
#include "pdfsupport/PdfDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CheckingSink : public mudraw::ImageSink {
public:
    bool Begin(int width, int height, std::string&) override
    {
        m_width = width;
        m_height = height;
        return true;
    }
    bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride, std::string&) override
    {
        if (count <= 0 || m_rows + count > m_height || stride < std::ptrdiff_t(m_width) * 3)
            std::abort();
        volatile unsigned char last = rows[std::ptrdiff_t(count - 1) * stride + m_width * 3 - 1];
        (void)last;
        m_rows += count;
        return true;
    }
    bool Finish(std::string&) override
    {
        if (m_rows != m_height)
            std::abort();
        return true;
    }

private:
    int m_width = 0, m_height = 0, m_rows = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pdfsupport::Context context;
    pdfsupport::PdfDocument doc(context);
    std::string error;
    if (!doc.OpenMemory(data, size, error))
        return 0;
    fz_context* ctx = doc.context();
    const std::string svg = "/dev/null"; // written and thrown away
    for (int i = 0; i < doc.PageCount() && i < 4; ++i) {
        fz_page* page = doc.LoadPage(i, error);
        if (!page)
            continue;
        fz_rect bounds;
        if (pdfsupport::PageBounds(ctx, page, bounds, error)) {
            const mudraw::PagePlan plan = mudraw::FitPage(bounds, 64, 48);
            if (plan.Width() > 64 || plan.Height() > 48)
                std::abort();
            CheckingSink sink;
            mudraw::RenderRaster(ctx, page, plan, 7, sink, error);
            mudraw::RenderSvg(ctx, page, plan, svg, error);
        }
        fz_drop_page(ctx, page);
    }
    return 0;
}
