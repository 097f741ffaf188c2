#include "DibRows.h"

#include "LittleEndian.h"

namespace mudraw {

std::string dibInfoHeader(int width, int rows) {
    std::string h;
    putU32(h, 40);                                                      // biSize
    putU32(h, std::uint32_t(width));                                    // biWidth
    putU32(h, std::uint32_t(rows));                                     // biHeight (> 0: bottom-up)
    putU16(h, 1);                                                       // biPlanes
    putU16(h, 24);                                                      // biBitCount
    putU32(h, 0);                                                       // BI_RGB
    putU32(h, std::uint32_t(dibRowBytes(width) * std::uint64_t(rows))); // biSizeImage
    putU32(h, 3780);                                                    // 96 dpi in pixels a metre
    putU32(h, 3780);
    putU32(h, 0); // biClrUsed
    putU32(h, 0); // biClrImportant
    return h;
}

void toDibRow(const unsigned char* rgb, int width, std::string& row) {
    row.assign(dibRowBytes(width), '\0');
    char* out = row.data();
    for (int x = 0; x < width; ++x, rgb += 3, out += 3) {
        out[0] = char(rgb[2]);
        out[1] = char(rgb[1]);
        out[2] = char(rgb[0]);
    }
}

} // namespace mudraw
