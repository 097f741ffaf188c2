#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace cad::dwg {

// UTF-16LE code units to UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(const uint8_t* p, size_t units);

// 8-bit text of the drawing's code page (the number stored in the file
// header) to UTF-8. Pure ASCII passes through untouched.
std::string CodePageToUtf8(const std::string& bytes, int codePage);

// Multi-line text with its paragraph breaks as the \P code: from 2004 on
// files may store them as raw CR LF (or a lone CR or LF), which a DXF value
// cannot hold.
std::string MTextBreaksAsCodes(std::string text);

// The DXF name of a code page number, e.g. 30 -> "ANSI_1252".
const char* CodePageName(int codePage);

} // namespace cad::dwg
