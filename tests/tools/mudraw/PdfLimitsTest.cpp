// The limits the PDF tools put on MuPDF: a deadline that ends a page whose forms fan
// out without end, and a memory budget that turns a runaway into MuPDF's own error.
#include "PdfFixtures.h"
#include "pdfsupport/PdfDocument.h"
#include "pdfsupport/RunDeadline.h"
#include <gtest/gtest.h>

namespace {

// Runs page 1 into a bounding-box device; false when MuPDF threw.
bool runFirstPage(const pdfsupport::PdfDocument& doc, fz_cookie* cookie) {
    fz_context* ctx = doc.context();
    bool ok = true;
    fz_page* page = nullptr;
    fz_device* dev = nullptr;
    fz_rect box = fz_empty_rect;
    fz_var(page);
    fz_var(dev);
    fz_try(ctx) {
        page = fz_load_page(ctx, doc.document(), 0);
        dev = fz_new_bbox_device(ctx, &box);
        fz_run_page(ctx, page, dev, fz_identity, cookie);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

bool allocate(fz_context* ctx, size_t bytes) {
    void* p = nullptr;
    fz_var(p);
    fz_try(ctx) p = fz_malloc(ctx, bytes);
    fz_catch(ctx) p = nullptr;
    fz_free(ctx, p);
    return p != nullptr;
}

} // namespace

TEST(PdfLimits, FormsThatFanOutEndAtTheDeadline) {
    struct Case {
        int levels, fan;
        bool expires;
    } cases[] = {{3, 4, false}, {12, 10, true}}; // 64 lines; 10^12 lines
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels of " + std::to_string(c.fan));
        const std::string pdf = pdftest::fanOutFormsPdf(c.levels, c.fan);
        pdfsupport::Context context;
        pdfsupport::PdfDocument doc(context);
        std::string error;
        ASSERT_TRUE(
            doc.OpenMemory(reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size(), error))
            << error;
        pdfsupport::RunDeadline deadline(0.5);
        runFirstPage(doc, deadline.cookie());
        EXPECT_EQ(deadline.expired(), c.expires);
        if (c.expires)
            EXPECT_NE(deadline.reason().find("longer than"), std::string::npos);
    }
}

TEST(PdfLimits, AllocationsBeyondTheBudgetFailInsideMuPdf) {
    pdfsupport::Context context;
    ASSERT_TRUE(context);
    EXPECT_TRUE(allocate(context.Get(), 1 << 20));
    EXPECT_FALSE(allocate(context.Get(), pdfsupport::kMemoryLimit + 1));
    EXPECT_TRUE(allocate(context.Get(), 1 << 20)); // the budget came back
}
