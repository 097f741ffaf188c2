#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cad::dwg {

// Decompresses one R2004-style compressed page into out (which must already
// have the expected size, so a hostile stream cannot grow it). Returns false
// with a reason when the stream is malformed; out then holds what was decoded.
bool DecompressR2004(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                     std::string& error);

} // namespace cad::dwg
