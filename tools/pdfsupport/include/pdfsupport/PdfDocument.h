#pragma once

#include "FitzContext.h"

#include <string>

namespace pdfsupport {

// An opened PDF: damaged files are repaired by MuPDF on the way in, files
// encrypted with an empty user password are opened, others are refused.
class PdfDocument {
  public:
    explicit PdfDocument(Context& ctx) : m_ctx(ctx.Get()) {}
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // False with a one-line reason in `error`.
    bool Open(const std::string& path, std::string& error);
    // The same for a PDF held in memory; the bytes must outlive the document.
    bool OpenMemory(const unsigned char* data, size_t size, std::string& error);

    fz_context* context() const { return m_ctx; }
    fz_document* document() const { return m_doc; }
    int PageCount() const { return m_pages; }

    // Page `index` (0-based), or null with `error` set. The caller drops it.
    fz_page* LoadPage(int index, std::string& error) const;

  private:
    bool FinishOpen(int result, std::string& error);

    fz_context* m_ctx;
    fz_document* m_doc = nullptr;
    int m_pages = 0;
};

// Bounds of a page in points, its /Rotate applied; false with `error`.
bool PageBounds(fz_context* ctx, fz_page* page, fz_rect& bounds, std::string& error);

} // namespace pdfsupport
