#include "SectionFrame.h"

#include <cstring>

#include "Checksums.h"

namespace cad::dwg {

bool OpenSectionFrame(const std::vector<std::uint8_t>& sec, const std::uint8_t (&sentinel)[16],
                      Version v, int maintenance, const char* what, SectionBody& body,
                      std::string& error, std::vector<std::string>& warnings) {
    if (sec.size() < 16 + 4 || std::memcmp(sec.data(), sentinel, 16) != 0) {
        error = std::string(what) + " section has no sentinel";
        return false;
    }
    const std::uint8_t* p = sec.data() + 16;
    const std::uint32_t size = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                               (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    std::size_t start = 20;
    if ((v >= Version::R2010 && maintenance > 3) || v >= Version::R2018)
        start += 4;
    if (sec.size() < start || size > sec.size() - start) {
        error = std::string(what) + " size runs past the section";
        return false;
    }
    if (start + size + 2 <= sec.size()) {
        const std::uint16_t stored =
            std::uint16_t(sec[start + size] | (sec[start + size + 1] << 8));
        if (Crc16(0xC0C1, sec.data() + 16, start - 16 + size) != stored)
            warnings.push_back(std::string(what) + " CRC mismatch");
    }
    body = {start, size};
    return true;
}

BitReader SectionBody::Reader(const std::vector<std::uint8_t>& sec, Version v, int codePage) const {
    BitReader r(sec.data() + start, size, v);
    r.setCodePage(codePage);
    return r;
}

std::vector<std::uint8_t> FrameSection(const std::uint8_t (&sentinel)[16],
                                       const std::vector<std::uint8_t>& body, Version v,
                                       int maintenance) {
    std::vector<std::uint8_t> out(sentinel, sentinel + 16);
    auto le32 = [&](std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(x >> (8 * i)));
    };
    le32(std::uint32_t(body.size()));
    if ((v >= Version::R2010 && maintenance > 3) || v >= Version::R2018)
        le32(0); // the high half of a 64-bit size
    out.insert(out.end(), body.begin(), body.end());
    const std::uint16_t crc = Crc16(0xC0C1, out.data() + 16, out.size() - 16);
    out.push_back(std::uint8_t(crc));
    out.push_back(std::uint8_t(crc >> 8));
    for (std::uint8_t b : sentinel)
        out.push_back(std::uint8_t(~b));
    return out;
}

} // namespace cad::dwg
