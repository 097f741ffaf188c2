#pragma once
// The integrity values of the 2007 organisation: two 64-bit CRCs (one shifting left over
// the ECMA polynomial and inverted at the end, one shifting right over its own table),
// the seeds that precede them, and the data pages' 32-bit checksum. All of them take the
// bytes of each eight-byte block in the same unusual order (6 7 4 5 2 3 0 1).
#include <cstddef>
#include <cstdint>

namespace cad::dwg {

uint64_t Crc64Normal(uint64_t seed, const uint8_t* p, size_t n);
uint64_t Crc64Mirrored(uint64_t seed, const uint8_t* p, size_t n);
// The seed transforms the CRCs start from; `length` is the length of the data.
uint64_t CrcSeed1(uint64_t seed, uint64_t length);
uint64_t CrcSeed2(uint64_t seed, uint64_t length);
// The two CRCs of the file header's check data, derived from its two random values.
struct HeaderCheckCrcs {
    uint64_t normal = 0, mirrored = 0;
};
HeaderCheckCrcs CheckDataCrcs(uint64_t random1, uint64_t random2);
// Rotates `value` left by the low five bits of `control` (the check data's mixing step).
uint64_t CheckRotate(uint64_t value, uint64_t control);

// The checksum a data page carries in the section map (of its uncompressed bytes).
uint32_t PageChecksumR2007(uint64_t seed, const uint8_t* p, size_t n);

} // namespace cad::dwg
