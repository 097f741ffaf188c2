#pragma once
// Compression of 2004-family pages, the inverse of DecompressR2004: literal runs and
// back references (offset + length, length may exceed the offset) found through hash
// chains over three bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cad::dwg {

// Compresses `size` bytes. The format cannot start with a literal run of one to three
// bytes, so such input is padded with zeros to four: decompressing into a page of the
// original size gives the original bytes.
std::vector<uint8_t> CompressR2004(const uint8_t* data, std::size_t size);

} // namespace cad::dwg
