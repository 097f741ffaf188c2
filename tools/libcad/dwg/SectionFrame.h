#pragma once
// The frame around the header-variables and classes sections: a 16-byte sentinel, the
// size of the body (with four more bytes from 2010 maintenance 4 and 2018 on), the
// body, and a CRC over size and body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BitReader.h"
#include "DwgVersion.h"

namespace cad::dwg {

// The sentinels that open the two framed sections; each closes with the bitwise
// complement of its opening one.
inline constexpr std::uint8_t kHeaderSentinel[16] = {
    0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
inline constexpr std::uint8_t kClassesSentinel[16] = {
    0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5, 0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

struct SectionBody {
    std::size_t start = 0;  // offset of the body in the section
    std::uint32_t size = 0; // bytes

    // The body's bits of `sec`, from the first, with texts in `codePage`.
    BitReader Reader(const std::vector<std::uint8_t>& sec, Version v, int codePage) const;
};

// Finds the body of `sec` framed by `sentinel`; false with `error` when the frame is
// broken. A CRC mismatch is a warning, "<what> CRC mismatch".
bool OpenSectionFrame(const std::vector<std::uint8_t>& sec, const std::uint8_t (&sentinel)[16],
                      Version v, int maintenance, const char* what, SectionBody& body,
                      std::string& error, std::vector<std::string>& warnings);

// The writer's side: frames `body` as OpenSectionFrame reads it, with the closing
// sentinel after the CRC.
std::vector<std::uint8_t> FrameSection(const std::uint8_t (&sentinel)[16],
                                       const std::vector<std::uint8_t>& body, Version v,
                                       int maintenance);

} // namespace cad::dwg
