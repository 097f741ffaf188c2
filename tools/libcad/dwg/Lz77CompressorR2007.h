#pragma once
// Compression of 2007 pages and system pages, the inverse of DecompressR2007: literal runs
// (stored shuffled in blocks of 32) and back references of up to 64 KiB distance, the count
// of the next literals riding in each reference's last byte where it fits.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cad::dwg {

// Compresses `size` bytes. The stream's first run of literals is eight bytes or more, so
// input shorter than eight bytes comes back as one literal run padded with zeros to eight
// (the caller stores such input uncompressed: the result is not shorter).
std::vector<uint8_t> CompressR2007(const uint8_t* data, std::size_t size);

} // namespace cad::dwg
