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

} // namespace cad::dwg
