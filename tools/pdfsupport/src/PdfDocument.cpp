#include "pdfsupport/PdfDocument.h"

#include <algorithm>
#include <fstream>

namespace pdfsupport {

PdfDocument::~PdfDocument() {
    if (m_doc)
        fz_drop_document(m_ctx, m_doc);
}

namespace {

enum class OpenResult { Ok, Failed, NeedsPassword, NoPages, NoContext };

// Leaves of the page tree below `node`, as the file really holds them: a claimed /Count
// (2147483647 in a hostile file) is not trusted. May throw (fz_try of the caller).
int countLeaves(fz_context* ctx, pdf_obj* node, int depth) {
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids))
        return 1;
    if (depth > 64 || pdf_mark_obj(ctx, node)) // a loop of the tree
        return 0;
    int n = 0;
    for (int i = 0, k = pdf_array_len(ctx, kids); i < k; ++i)
        n += countLeaves(ctx, pdf_array_get(ctx, kids, i), depth + 1);
    pdf_unmark_obj(ctx, node);
    return n;
}

int realPageCount(fz_context* ctx, fz_document* doc, int claimed) {
    pdf_document* pdf = pdf_specifics(ctx, doc);
    if (!pdf)
        return claimed;
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
    return root ? std::min(claimed, countLeaves(ctx, root, 0)) : claimed;
}

// `path` names a file, or is null for the `size` bytes at `data`.
OpenResult OpenDocument(fz_context* ctx, const char* path, const unsigned char* data, size_t size,
                        fz_document*& doc, int& pages) {
    if (!ctx)
        return OpenResult::NoContext;
    OpenResult result = OpenResult::Ok;
    fz_var(result);
    doc = nullptr;
    fz_stream* stream = nullptr;
    fz_var(stream);
    fz_try(ctx) {
        stream = path ? fz_open_file(ctx, path) : fz_open_memory(ctx, data, size);
        // Opened as PDF whatever the name says: the tools read PDF only.
        doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
        if (fz_needs_password(ctx, doc) && !fz_authenticate_password(ctx, doc, ""))
            result = OpenResult::NeedsPassword;
        else {
            pages = realPageCount(ctx, doc, fz_count_pages(ctx, doc));
            if (pages <= 0)
                result = OpenResult::NoPages;
        }
    }
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) result = OpenResult::Failed;
    return result;
}

} // namespace

bool PdfDocument::Open(const std::string& path, std::string& error) {
    if (!std::ifstream(path, std::ios::binary)) {
        error = "cannot read the input file " + path;
        return false;
    }
    return FinishOpen(int(OpenDocument(m_ctx, path.c_str(), nullptr, 0, m_doc, m_pages)), error);
}

bool PdfDocument::OpenMemory(const unsigned char* data, size_t size, std::string& error) {
    return FinishOpen(int(OpenDocument(m_ctx, nullptr, data, size, m_doc, m_pages)), error);
}

bool PdfDocument::FinishOpen(int result, std::string& error) {
    switch (OpenResult(result)) {
    case OpenResult::Ok:
        return true;
    case OpenResult::NeedsPassword:
        error = "the PDF is password-protected";
        return false;
    case OpenResult::NoPages:
        error = "the PDF has no pages";
        return false;
    case OpenResult::NoContext:
        error = "cannot start the PDF reader (out of memory)";
        return false;
    case OpenResult::Failed:
        break;
    }
    error = "cannot open the PDF: " + LastError(m_ctx);
    return false;
}

namespace {
fz_page* LoadPageC(fz_context* ctx, fz_document* doc, int index) {
    fz_page* page = nullptr;
    fz_var(page);
    fz_try(ctx) page = fz_load_page(ctx, doc, index);
    fz_catch(ctx) page = nullptr;
    return page;
}
} // namespace

fz_page* PdfDocument::LoadPage(int index, std::string& error) const {
    fz_page* page = LoadPageC(m_ctx, m_doc, index);
    if (!page)
        error = "cannot load page " + std::to_string(index + 1) + ": " + LastError(m_ctx);
    return page;
}

namespace {
bool BoundC(fz_context* ctx, fz_page* page, fz_rect& bounds) {
    bool ok = true;
    fz_try(ctx) bounds = fz_bound_page(ctx, page);
    fz_catch(ctx) ok = false;
    return ok;
}
} // namespace

bool PageBounds(fz_context* ctx, fz_page* page, fz_rect& bounds, std::string& error) {
    if (!BoundC(ctx, page, bounds)) {
        error = "cannot measure a page: " + LastError(ctx);
        return false;
    }
    if (fz_is_empty_rect(bounds) || bounds.x1 - bounds.x0 < 1e-3f ||
        bounds.y1 - bounds.y0 < 1e-3f) {
        error = "a page has no area";
        return false;
    }
    return true;
}

} // namespace pdfsupport
