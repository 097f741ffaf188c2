#pragma once
#include <cstdint>
#include <string>

namespace cad {

// Appends the UTF-8 encoding of a code point; one that no character can have
// (a surrogate, beyond U+10FFFF) becomes U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t cp);

} // namespace cad
