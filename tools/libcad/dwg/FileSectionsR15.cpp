#include "FileSections.h"

#include <cstring>

#include "Checksums.h"

namespace cad::dwg {
namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Locator {
    int number;
    uint32_t seeker;
    uint32_t size;
};

bool Slice(std::span<const uint8_t> file, const Locator& l, std::vector<uint8_t>& out) {
    if (l.seeker >= file.size() || l.size > file.size() - l.seeker)
        return false;
    out.assign(file.begin() + l.seeker, file.begin() + l.seeker + l.size);
    return true;
}

} // namespace

bool ReadSectionsR15(std::span<const uint8_t> file, FileSections& out, std::string& error) {
    if (file.size() < 0x19 + 9 * 3 + 2) {
        error = "file too short for a drawing header";
        return false;
    }
    out.codePage = file[0x13] | (file[0x14] << 8);
    out.maintenance = file[0x0B];
    uint32_t count = Le32(&file[0x15]);
    if (count < 3 || count > 16 || 0x19 + count * 9 + 2 > file.size()) {
        error = "bad section locator count";
        return false;
    }
    std::vector<Locator> locs;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = &file[0x19 + i * 9];
        locs.push_back(Locator{p[0], Le32(p + 1), Le32(p + 5)});
    }
    size_t crcAt = 0x19 + count * 9;
    uint16_t stored = uint16_t(file[crcAt] | (file[crcAt + 1] << 8));
    uint16_t crc = Crc16(0, file.data(), crcAt);
    static const uint16_t kXor[] = {0, 0, 0, 0xA598, 0x8101, 0x3CC4, 0x8461};
    if (count < 7)
        crc ^= kXor[count];
    if (crc != stored)
        out.warnings.push_back("file header CRC mismatch");

    bool okHeader = false, okClasses = false, okHandles = false;
    for (const auto& l : locs) {
        if (l.number == 0)
            okHeader = Slice(file, l, out.header);
        if (l.number == 1)
            okClasses = Slice(file, l, out.classes);
        if (l.number == 2)
            okHandles = Slice(file, l, out.handles);
    }
    if (!okHandles) {
        error = "object map location is outside the file";
        return false;
    }
    if (!okHeader)
        out.warnings.push_back("header variables section is outside the file");
    if (!okClasses)
        out.warnings.push_back("classes section is outside the file");
    out.objects = file;
    return true;
}

} // namespace cad::dwg
