#include "Checksums.h"

#include <array>

namespace cad::dwg {
namespace {

template <typename T, T Poly> constexpr std::array<T, 256> MakeTable() {
    std::array<T, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        T c = T(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? T((c >> 1) ^ Poly) : T(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr auto kCrc16 = MakeTable<uint16_t, 0xA001>();
constexpr auto kCrc32 = MakeTable<uint32_t, 0xEDB88320u>();

// kCrc16Ahead[k][b]: what byte b contributes when k more bytes follow it, so that eight
// bytes are folded in at once (every object of a file goes through this CRC).
constexpr std::array<std::array<uint16_t, 256>, 8> MakeCrc16Ahead() {
    std::array<std::array<uint16_t, 256>, 8> t{};
    t[0] = kCrc16;
    for (size_t k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = uint16_t((t[k - 1][i] >> 8) ^ kCrc16[t[k - 1][i] & 0xFF]);
    return t;
}
constexpr auto kCrc16Ahead = MakeCrc16Ahead();

} // namespace

uint16_t Crc16(uint16_t dx, const uint8_t* p, size_t n) {
    const auto& t = kCrc16Ahead;
    for (; n >= 8; n -= 8, p += 8)
        dx = uint16_t(t[7][(p[0] ^ dx) & 0xFF] ^ t[6][(p[1] ^ (dx >> 8)) & 0xFF] ^ t[5][p[2]] ^
                      t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
    while (n-- > 0) {
        uint8_t al = uint8_t(*p++ ^ uint8_t(dx & 0xFF));
        dx = uint16_t((dx >> 8) ^ kCrc16[al]);
    }
    return dx;
}

uint32_t Crc32(uint32_t seed, const uint8_t* p, size_t n) {
    uint32_t c = ~seed;
    while (n-- > 0)
        c = (c >> 8) ^ kCrc32[(c ^ *p++) & 0xFF];
    return ~c;
}

uint32_t PageChecksum(uint32_t seed, const uint8_t* p, size_t n) {
    uint32_t sum1 = seed & 0xFFFF;
    uint32_t sum2 = seed >> 16;
    while (n != 0) {
        size_t chunk = n < 0x15B0 ? n : 0x15B0;
        n -= chunk;
        for (size_t i = 0; i < chunk; ++i) {
            sum1 += *p++;
            sum2 += sum1;
        }
        sum1 %= 0xFFF1;
        sum2 %= 0xFFF1;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

} // namespace cad::dwg
