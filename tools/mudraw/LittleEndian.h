#pragma once

#include <cstdint>
#include <string>

namespace mudraw {

// Byte-exact little-endian fields of the Windows bitmap and metafile headers.
inline void putU16(std::string& out, std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

inline void putU32(std::string& out, std::uint32_t v) {
    putU16(out, std::uint16_t(v & 0xFFFF));
    putU16(out, std::uint16_t(v >> 16));
}

} // namespace mudraw
