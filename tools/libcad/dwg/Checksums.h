#pragma once
#include <cstddef>
#include <cstdint>

namespace cad::dwg {

// 16-bit CRC of sections and objects (reflected polynomial 0xA001).
uint16_t Crc16(uint16_t seed, const uint8_t* p, size_t n);
// 32-bit CRC of the R2004+ file header (reflected polynomial 0xEDB88320).
uint32_t Crc32(uint32_t seed, const uint8_t* p, size_t n);
// Adler-like checksum of R2004+ section pages.
uint32_t PageChecksum(uint32_t seed, const uint8_t* p, size_t n);

} // namespace cad::dwg
