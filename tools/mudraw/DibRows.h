#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mudraw {

// Device-independent bitmap pieces shared by BMP files and metafile bitmap
// records: 24 bits a pixel, rows padded to four bytes, blue first.
inline std::uint64_t DibRowBytes(int width) {
    return (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3);
}

// BITMAPINFOHEADER for `width` x `rows`, bottom-up.
std::string DibInfoHeader(int width, int rows);

// One RGB row turned into a padded BGR row of DibRowBytes(width) bytes.
void ToDibRow(const unsigned char* rgb, int width, std::string& row);

} // namespace mudraw
