#include "pdfsupport/FitzContext.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace pdfsupport {
namespace {
void IgnoreMessage(void*, const char*) {}

// MuPDF's allocations, bounded: a document whose content fans out fails with
// MuPDF's out-of-memory error instead of taking the machine's memory.
std::atomic<std::size_t> g_allocated{0};

void* LimitedMalloc(void*, size_t size) {
    if (g_allocated.load() + size > kMemoryLimit)
        return nullptr;
    void* p = std::malloc(size);
    if (p)
        g_allocated += malloc_usable_size(p);
    return p;
}
void* LimitedRealloc(void*, void* old, size_t size) {
    const size_t before = old ? malloc_usable_size(old) : 0;
    if (size > before && g_allocated.load() + (size - before) > kMemoryLimit)
        return nullptr;
    void* p = std::realloc(old, size);
    if (p || size == 0)
        g_allocated -= before;
    if (p)
        g_allocated += malloc_usable_size(p);
    return p;
}
void LimitedFree(void*, void* p) {
    if (p)
        g_allocated -= malloc_usable_size(p);
    std::free(p);
}
fz_alloc_context g_limited = {nullptr, LimitedMalloc, LimitedRealloc, LimitedFree};
} // namespace

Context::Context() {
    m_ctx = fz_new_context(&g_limited, nullptr, FZ_STORE_DEFAULT);
    if (!m_ctx)
        return;
    fz_set_warning_callback(m_ctx, IgnoreMessage, nullptr);
    fz_set_error_callback(m_ctx, IgnoreMessage, nullptr);
    bool ok = true;
    fz_try(m_ctx) fz_register_document_handlers(m_ctx);
    fz_catch(m_ctx) ok = false;
    if (!ok) {
        fz_drop_context(m_ctx);
        m_ctx = nullptr;
    }
}

Context::~Context() {
    if (m_ctx)
        fz_drop_context(m_ctx);
}

std::string LastError(fz_context* ctx) {
    std::string text = fz_caught_message(ctx);
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text.empty() ? std::string("unknown MuPDF error") : text;
}

} // namespace pdfsupport
