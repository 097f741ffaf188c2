#include "SecondHeaderR15.h"

#include <algorithm>
#include <cstring>

#include "BitReader.h"
#include "BitWriter.h"
#include "Checksums.h"
#include "DwgError.h"

namespace cad::dwg {
namespace {

constexpr uint8_t kBegin[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
constexpr uint8_t kEnd[16] = {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C, 0x60, 0x40,
                              0xAC, 0xDB, 0xBF, 0xF6, 0xED, 0xC3, 0x55, 0xFE};
constexpr int kJunkBytes = 8; // after the CRC from R14 on, counted in the size

bool HasJunk(Version v) {
    return v != Version::R13;
}

// Addresses at full width, so that the size does not depend on them.
void WriteAddress(BitWriter& w, uint32_t v) {
    w.WriteBB(0);
    w.WriteRL(v);
}

int HandleLength(uint64_t h) {
    int n = 0;
    for (; h != 0; h >>= 8)
        ++n;
    return n;
}

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

std::vector<uint8_t> SecondHeaderBytes(const SecondHeaderR15& h) {
    BitWriter w(h.version);
    w.WriteRL(0); // the size, patched below
    WriteAddress(w, h.at);
    const char* magic = VersionName(h.version);
    for (int i = 0; i < 6; ++i)
        w.WriteRC(uint8_t(magic[i]));
    for (int i = 0; i < 5; ++i)
        w.WriteRC(0);
    w.WriteRC(uint8_t(h.maintenance));
    w.WriteRC(1);
    w.WriteBS(h.writerVersion);
    w.WriteRS(h.codePage);
    w.WriteBS(int(h.sections.size()));
    for (const SectionLocator& s : h.sections) {
        w.WriteRC(s.number);
        WriteAddress(w, s.seeker);
        WriteAddress(w, s.size);
    }
    w.WriteBS(int(h.handles.size()));
    for (std::size_t i = 0; i < h.handles.size(); ++i) {
        const int n = HandleLength(h.handles[i]);
        w.WriteRC(uint8_t(n));
        w.WriteRC(uint8_t(i));
        for (int k = n - 1; k >= 0; --k)
            w.WriteRC(uint8_t(h.handles[i] >> (8 * k)));
    }
    w.alignByte();
    std::vector<uint8_t> body = w.TakeBytes();
    body.resize((body.size() + 2 + (HasJunk(h.version) ? kJunkBytes : 0)), 0);
    const std::size_t crcAt = body.size() - 2 - (HasJunk(h.version) ? kJunkBytes : 0);
    for (int i = 0; i < 4; ++i)
        body[i] = uint8_t(body.size() >> (8 * i));
    const uint16_t crc = Crc16(0xC0C1, body.data(), crcAt);
    body[crcAt] = uint8_t(crc);
    body[crcAt + 1] = uint8_t(crc >> 8);

    std::vector<uint8_t> out(kBegin, kBegin + 16);
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), kEnd, kEnd + 16);
    return out;
}

uint32_t SecondHeaderAddress(std::span<const SectionLocator> locators) {
    uint32_t at = 0;
    for (const SectionLocator& l : locators)
        if (l.number == 2 || (l.number == 3 && l.seeker != 0))
            at = std::max(at, l.seeker + l.size);
    return at;
}

bool ReadSecondHeaderR15(std::span<const uint8_t> file, uint32_t at, SecondHeaderR15& out,
                         std::string& error) {
    if (at > file.size() || file.size() - at < 16 + 4 + 16 ||
        std::memcmp(&file[at], kBegin, 16) != 0) {
        error = "no second file header where the object map ends";
        return false;
    }
    const uint32_t size = Le32(&file[at + 16]);
    if (size < 4 + 2 || size > file.size() - at - 16 - 16 ||
        std::memcmp(&file[at + 16 + size], kEnd, 16) != 0) {
        error = "second file header size does not meet its end sentinel";
        return false;
    }
    const uint8_t* body = &file[at + 16];
    try {
        BitReader r(body, size, Version::R2000);
        r.RL();
        out.at = uint32_t(r.BL());
        char magic[7] = {};
        for (int i = 0; i < 6; ++i)
            magic[i] = char(r.RC());
        out.version = VersionFromMagic(magic);
        for (int i = 0; i < 5; ++i)
            r.RC();
        out.maintenance = r.RC();
        r.RC();
        out.writerVersion = uint16_t(r.BS());
        out.codePage = uint16_t(r.RS());
        const int sections = r.BS();
        if (sections < 0 || sections > 16)
            throw DwgError("impossible section count");
        out.sections.resize(std::size_t(sections));
        for (SectionLocator& s : out.sections) {
            s.number = r.RC();
            s.seeker = uint32_t(r.BL());
            s.size = uint32_t(r.BL());
        }
        const int count = r.BS();
        for (int i = 0; i < count; ++i) {
            const int n = r.RC(), index = r.RC();
            uint64_t h = 0;
            for (int k = 0; k < n; ++k)
                h = (h << 8) | r.RC();
            if (index < 0 || index >= int(out.handles.size()) || n > 8)
                throw DwgError("handle record out of range");
            out.handles[std::size_t(index)] = h;
        }
        r.alignByte();
        const std::size_t crcAt = r.bitPos() / 8;
        if (crcAt + 2 > size)
            throw DwgError("no room for the CRC");
        const uint16_t stored = uint16_t(body[crcAt] | (body[crcAt + 1] << 8));
        if (Crc16(0xC0C1, body, crcAt) != stored) {
            error = "second file header CRC mismatch";
            return false;
        }
    } catch (const DwgError& e) {
        error = std::string("second file header: ") + e.what();
        return false;
    }
    return true;
}

} // namespace cad::dwg
