#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cad::dwg {

// UTF-16LE code units to UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(const uint8_t* p, size_t units);

// UTF-8 to UTF-16LE code units (invalid bytes become U+FFFD).
std::u16string Utf8ToUtf16(std::string_view utf8);

// 8-bit text of the drawing's code page (the number stored in the file
// header) to UTF-8. Pure ASCII passes through untouched.
std::string CodePageToUtf8(const std::string& bytes, int codePage);


// The DXF name of a code page number, e.g. 30 -> "ANSI_1252".
const char* CodePageName(int codePage);
// The number of a code page's DXF name (case-insensitive), 30 (ANSI_1252) when unknown.
int CodePageNumber(std::string_view dxfName);

} // namespace cad::dwg
