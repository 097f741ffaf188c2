#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace cad::dwg {

// Decompresses R2007-style compressed data into out (fixed size). Returns
// false with a reason when the stream is malformed or does not fit.
bool DecompressR2007(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                     std::string& error);

// Literal runs are stored shuffled in blocks of up to 32 bytes: output byte i of a block of
// n bytes comes from stored byte from[i]. For the compressor, which stores them so.
void LiteralOrder(int n, uint8_t (&from)[32]);

} // namespace cad::dwg
