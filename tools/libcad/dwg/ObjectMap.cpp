#include "ObjectMap.h"

#include "BitReader.h"
#include "Checksums.h"

namespace cad::dwg {

bool ReadObjectMap(const std::vector<uint8_t>& sec, std::vector<MapEntry>& out, std::string& error,
                   std::vector<std::string>& warnings) {
    size_t p = 0;
    uint64_t handle = 0;
    int64_t offset = 0;
    bool crcBad = false;
    while (p + 2 <= sec.size()) {
        size_t size = size_t(sec[p] << 8 | sec[p + 1]);
        if (size <= 2)
            break;
        if (p + size + 2 > sec.size() + 2 || size > sec.size() - p) {
            warnings.push_back("object map is truncated");
            break;
        }
        // The CRC covers the size bytes and the pairs; it is stored big-endian.
        if (p + size + 2 <= sec.size()) {
            uint16_t stored = uint16_t(sec[p + size] << 8 | sec[p + size + 1]);
            if (Crc16(0xC0C1, sec.data() + p, size) != stored)
                crcBad = true;
        }
        // Each block starts again from handle 0 and offset 0.
        handle = 0;
        offset = 0;
        BitReader r(sec.data() + p + 2, size - 2, Version::R2000);
        try {
            while (r.bitsLeft() >= 16) {
                handle += r.UMC();
                offset += r.MC();
                out.push_back(MapEntry{handle, offset});
            }
        } catch (const DwgError&) {
            warnings.push_back("object map block is damaged");
        }
        p += size + 2;
    }
    if (crcBad)
        warnings.push_back("object map CRC mismatch");
    if (out.empty()) {
        error = "object map is empty";
        return false;
    }
    return true;
}

} // namespace cad::dwg
