#pragma once

#include "Fitz.h"

#include <cstddef>
#include <string>

namespace pdfsupport {

// What MuPDF may allocate in all (bytes): several times the largest real page.
inline constexpr std::size_t kMemoryLimit = std::size_t(2) << 30;

// One MuPDF context with document handlers registered and MuPDF's own console
// chatter silenced: the tools print a single line of their own on failure.
class Context {
  public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Null when MuPDF could not even allocate its context.
    fz_context* Get() const { return m_ctx; }
    explicit operator bool() const { return m_ctx != nullptr; }

  private:
    fz_context* m_ctx = nullptr;
};

// The message of the error caught last in `ctx`, as one line.
std::string LastError(fz_context* ctx);

} // namespace pdfsupport
