#include "pdfsupport/FitzContext.h"

namespace pdfsupport {
namespace {
void IgnoreMessage(void*, const char*) {}
} // namespace

Context::Context() {
    m_ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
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
