#include "ChecksR2007.h"

#include <array>

namespace cad::dwg {
namespace {

constexpr uint64_t kNormalPoly = 0x42F0E1EBA9EA3693ull;
constexpr uint64_t kMirroredPoly = 0x95AC9329AC4BC9B5ull;

constexpr std::array<uint64_t, 256> NormalTable() {
    std::array<uint64_t, 256> t{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t c = i << 56;
        for (int b = 0; b < 8; ++b)
            c = (c & (1ull << 63)) ? (c << 1) ^ kNormalPoly : c << 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint64_t, 256> MirroredTable() {
    std::array<uint64_t, 256> t{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t c = i;
        for (int b = 0; b < 8; ++b)
            c = (c & 1) ? (c >> 1) ^ kMirroredPoly : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr auto kNormal = NormalTable();
constexpr auto kMirrored = MirroredTable();

// The order a block of 1..8 bytes is visited in: a block is split in two halves, the
// upper half first for 4 and 8 bytes, the lower first otherwise.
struct BlockOrder {
    std::array<std::array<uint8_t, 8>, 9> at{};
    constexpr BlockOrder() {
        constexpr uint8_t kSplit[9][4] = {{},           {1, 0, 0, 0}, {1, 0, 1, 1},
                                          {2, 0, 1, 2}, {2, 2, 2, 0}, {4, 0, 1, 4},
                                          {4, 0, 2, 4}, {4, 0, 3, 4}, {4, 4, 4, 0}};
        at[1][0] = 0;
        for (int n = 2; n <= 8; ++n) {
            int k = 0;
            for (int half = 0; half < 2; ++half) {
                int count = kSplit[n][half * 2], from = kSplit[n][half * 2 + 1];
                for (int i = 0; i < count; ++i)
                    at[n][k++] = uint8_t(from + at[count][i]);
            }
        }
    }
};
constexpr BlockOrder kOrder;

template <class Step> void Visit(const uint8_t* p, size_t n, Step step) {
    for (; n >= 8; p += 8, n -= 8)
        for (uint8_t i : kOrder.at[8])
            step(p[i]);
    for (size_t i = 0; i < n; ++i)
        step(p[kOrder.at[n][i]]);
}

} // namespace

uint64_t Crc64Normal(uint64_t seed, const uint8_t* p, size_t n) {
    uint64_t crc = seed;
    Visit(p, n, [&](uint8_t b) { crc = kNormal[(b ^ (crc >> 56)) & 0xFF] ^ (crc << 8); });
    return ~crc;
}

uint64_t Crc64Mirrored(uint64_t seed, const uint8_t* p, size_t n) {
    uint64_t crc = seed;
    Visit(p, n, [&](uint8_t b) { crc = kMirrored[(crc ^ b) & 0xFF] ^ (crc >> 8); });
    return crc;
}

uint64_t CrcSeed1(uint64_t seed, uint64_t length) {
    seed = (seed + length) * 0x343FDull + 0x269EC3ull;
    seed |= seed * (0x343FDull << 32) + (0x269EC3ull << 32);
    return ~seed;
}

uint64_t CrcSeed2(uint64_t seed, uint64_t length) {
    seed = (seed + length) * 0x343FDull + 0x269EC3ull;
    seed = seed * ((1ull << 32) + 0x343FDull) + (length + 0x269EC3ull);
    return ~seed;
}

uint64_t CheckRotate(uint64_t value, uint64_t control) {
    const int shift = int(control & 0x1F);
    return shift == 0 ? value : (value << shift) | (value >> (64 - shift));
}

HeaderCheckCrcs CheckDataCrcs(uint64_t r1, uint64_t r2) {
    auto crcOf = [](const uint64_t(&words)[8], bool mirrored, uint64_t seed) {
        uint8_t bytes[64];
        for (int i = 0; i < 64; ++i)
            bytes[i] = uint8_t(words[i / 8] >> (8 * (i % 8)));
        return mirrored ? Crc64Mirrored(seed, bytes, 64) : Crc64Normal(seed, bytes, 64);
    };
    HeaderCheckCrcs out;
    uint64_t b[8];
    b[0] = CheckRotate(r1, r2);
    b[1] = CheckRotate(b[0], b[0]);
    b[2] = CheckRotate(r2, b[1]);
    b[3] = CheckRotate(b[2], b[2]);
    b[4] = CheckRotate(r1, b[3]);
    b[5] = CheckRotate(b[4], b[4]);
    b[6] = CheckRotate(b[5], b[5]);
    b[7] = CheckRotate(b[6], b[6]);
    out.normal = crcOf(b, false, ~r2);
    b[0] = CheckRotate(r1, r2);
    b[1] = CheckRotate(out.normal, b[0]);
    b[2] = CheckRotate(r2, b[1]);
    b[3] = CheckRotate(out.normal, b[2]);
    b[4] = CheckRotate(r1, b[3]);
    b[5] = CheckRotate(out.normal, b[4]);
    b[6] = CheckRotate(r2, b[5]);
    b[7] = CheckRotate(b[6], b[6]);
    out.mirrored = crcOf(b, true, ~r1);
    return out;
}

uint32_t PageChecksumR2007(uint64_t seed, const uint8_t* p, size_t n) {
    seed = (seed + n) * 0x343FDull + 0x269EC3ull;
    uint32_t sum1 = uint32_t(seed & 0xFFFF), sum2 = uint32_t((seed >> 16) & 0xFFFF);
    while (n != 0) {
        size_t chunk = n < 0x15B0 ? n : 0x15B0;
        Visit(p, chunk, [&](uint8_t b) {
            sum1 += b;
            sum2 += sum1;
        });
        p += chunk;
        n -= chunk;
        sum1 %= 0xFFF1;
        sum2 %= 0xFFF1;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

} // namespace cad::dwg
