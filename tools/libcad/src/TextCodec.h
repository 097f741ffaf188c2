#pragma once
#include "cad/Utf8.h"
#include <iconv.h>
#include <string>
#include <string_view>

namespace cad {

// Converts DXF text to UTF-8 and back. Files before 2007 carry texts in the
// code page named by $DWGCODEPAGE; every version may hold \U+XXXX escapes
// and (before 2007) \M+nXXXX double-byte escapes.
class TextDecoder {
  public:
    explicit TextDecoder(std::string_view codepage, bool utf8File);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // Returns true when `s` was changed.
    bool Decode(std::string& s);

  private:
    std::string FromCodepage(std::string_view bytes, iconv_t cd);
    bool m_utf8File;
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

// UTF-8 -> the code page of a pre-2007 file; characters the code page
// cannot hold become \U+XXXX escapes. A code page iconv does not know
// falls back to ANSI_1252 (see Codepage()).
class TextEncoder {
  public:
    explicit TextEncoder(std::string_view codepage);
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    const std::string& Codepage() const { return m_codepage; }
    std::string Encode(std::string_view utf8);

  private:
    std::string m_codepage;
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

// UTF-8 -> ASCII with \U+XXXX escapes for everything outside ASCII
// (readable by every version whatever its code page).
std::string EscapeNonAscii(std::string_view utf8);
bool IsAscii(std::string_view s);
// True when s is valid UTF-8.
bool IsValidUtf8(std::string_view s);

} // namespace cad
