#pragma once
#include <string>
#include <string_view>

namespace dwf {

// Malformed UTF-8 becomes U+FFFD; characters beyond the BMP become surrogate pairs.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace dwf
