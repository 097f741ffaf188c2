#pragma once

#include <cstdint>
#include <string>

namespace mudraw {

// Byte-exact little-endian fields of the Windows bitmap and metafile headers.
inline void PutU16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

inline void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, std::uint16_t(v & 0xFFFF));
    PutU16(out, std::uint16_t(v >> 16));
}

} // namespace mudraw
