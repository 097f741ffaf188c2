#include "DibRows.h"

#include "LittleEndian.h"

namespace mudraw {

std::string DibInfoHeader(int width, int rows) {
    std::string h;
    PutU32(h, 40);                                                      // biSize
    PutU32(h, std::uint32_t(width));                                    // biWidth
    PutU32(h, std::uint32_t(rows));                                     // biHeight (> 0: bottom-up)
    PutU16(h, 1);                                                       // biPlanes
    PutU16(h, 24);                                                      // biBitCount
    PutU32(h, 0);                                                       // BI_RGB
    PutU32(h, std::uint32_t(DibRowBytes(width) * std::uint64_t(rows))); // biSizeImage
    PutU32(h, 3780);                                                    // 96 dpi in pixels a metre
    PutU32(h, 3780);
    PutU32(h, 0); // biClrUsed
    PutU32(h, 0); // biClrImportant
    return h;
}

void ToDibRow(const unsigned char* rgb, int width, std::string& row) {
    row.assign(DibRowBytes(width), '\0');
    char* out = row.data();
    for (int x = 0; x < width; ++x, rgb += 3, out += 3) {
        out[0] = char(rgb[2]);
        out[1] = char(rgb[1]);
        out[2] = char(rgb[0]);
    }
}

} // namespace mudraw
