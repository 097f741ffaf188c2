// R2007 file layout: a Reed-Solomon protected file header, page map and
// section map as system pages, data pages in RS(255,251) blocks, its own
// compression. Interleaved code words are repaired from their parity where
// it allows (and counted); words kept together (the informational sections,
// stored uncompressed) are read as stored. Each data page's CRC is checked.
#include <algorithm>
#include <cstring>
#include <map>

#include "ChecksR2007.h"
#include "FileSections.h"
#include "Lz77R2007.h"
#include "ReedSolomon.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

uint64_t Le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

constexpr size_t kMaxSize = size_t(1) << 30;
constexpr uint64_t kPageBase = 0x480;

// What the parity did: bytes repaired, code words beyond repair.
struct RsTally {
    size_t repaired = 0, lost = 0;
};

// Data bytes of blockCount RS code words of k data bytes each.
bool RsData(std::span<const uint8_t> file, uint64_t pos, size_t blockCount, size_t k,
            bool interleaved, std::vector<uint8_t>& out, RsTally& tally) {
    if (blockCount == 0 || blockCount > kMaxSize / 255 || pos > file.size() ||
        file.size() - pos < blockCount * 255)
        return false;
    const uint8_t* p = file.data() + pos;
    if (interleaved) {
        const ReedSolomon& rs = k == 239 ? ReedSolomon::SystemPages() : ReedSolomon::DataPages();
        out = rs.DecodeRun(p, blockCount * k, true, tally.repaired, tally.lost);
        return true;
    }
    out.resize(blockCount * k);
    for (size_t b = 0; b < blockCount; ++b)
        for (size_t j = 0; j < k; ++j)
            out[b * k + j] = p[b * k + j];
    return true;
}

bool Unpack(const uint8_t* data, size_t compSize, size_t size, std::vector<uint8_t>& out,
            std::string& error) {
    if (size > kMaxSize) {
        error = "page claims an impossible size";
        return false;
    }
    out.assign(size, 0);
    if (compSize < size)
        return DecompressR2007(data, compSize, out.data(), out.size(), error);
    if (std::min(size, compSize) > 0)
        std::memcpy(out.data(), data, std::min(size, compSize));
    return true;
}

// System pages (page map, section map): RS(255,239), interleaved, the data
// repeated `factor` times.
bool SystemPage(std::span<const uint8_t> file, uint64_t pos, uint64_t compSize, uint64_t size,
                uint64_t factor, std::vector<uint8_t>& out, std::string& error, RsTally& tally) {
    if (compSize > kMaxSize || factor == 0 || factor > 1024) {
        error = "system page sizes are impossible";
        return false;
    }
    size_t aligned = (size_t(compSize) + 7) & ~size_t(7);
    size_t blocks = (aligned * size_t(factor) + 238) / 239;
    std::vector<uint8_t> raw;
    if (!RsData(file, pos, blocks, 239, true, raw, tally) || raw.size() < compSize) {
        error = "system page lies outside the file";
        return false;
    }
    return Unpack(raw.data(), size_t(compSize), size_t(size), out, error);
}

struct Page {
    uint64_t offset = 0;
    uint64_t size = 0;
};

} // namespace

bool ReadSectionsR2007(std::span<const uint8_t> file, FileSections& out, std::string& error) {
    if (file.size() < 0x480) {
        error = "file too short for a drawing header";
        return false;
    }
    out.maintenance = file[0x0B];
    out.codePage = file[0x13] | (file[0x14] << 8);

    RsTally tally;
    std::vector<uint8_t> hdrRaw;
    RsData(file, 0x80, 3, 239, true, hdrRaw, tally);
    int32_t comprLen = int32_t(uint32_t(hdrRaw[0x18]) | (uint32_t(hdrRaw[0x19]) << 8) |
                               (uint32_t(hdrRaw[0x1A]) << 16) | (uint32_t(hdrRaw[0x1B]) << 24));
    std::vector<uint8_t> hdr;
    size_t avail = hdrRaw.size() - 0x20;
    if (comprLen < 0) {
        size_t n = std::min(size_t(-int64_t(comprLen)), avail);
        hdr.assign(hdrRaw.begin() + 0x20, hdrRaw.begin() + 0x20 + long(n));
        hdr.resize(0x110, 0);
    } else if (size_t(comprLen) > avail ||
               !Unpack(hdrRaw.data() + 0x20, size_t(comprLen), 0x110, hdr, error)) {
        error = "file header is damaged";
        return false;
    }
    const uint8_t* h = hdr.data();
    uint64_t pagesMapCorrection = Le64(h + 0x18);
    uint64_t pagesMapOffset = Le64(h + 0x38);
    uint64_t pagesMapComp = Le64(h + 0x50);
    uint64_t pagesMapSize = Le64(h + 0x58);
    uint64_t sectionsMapComp = Le64(h + 0xB0);
    uint64_t sectionsMapId = Le64(h + 0xC0);
    uint64_t sectionsMapSize = Le64(h + 0xC8);
    uint64_t sectionsMapCorrection = Le64(h + 0xD8);
    if (pagesMapOffset > file.size()) {
        error = "page map lies outside the file";
        return false;
    }

    std::vector<uint8_t> pm;
    if (!SystemPage(file, kPageBase + pagesMapOffset, pagesMapComp, pagesMapSize,
                    pagesMapCorrection, pm, error, tally)) {
        error = "page map: " + error;
        return false;
    }
    std::map<uint64_t, Page> pages;
    uint64_t offset = 0;
    for (size_t p = 0; p + 16 <= pm.size(); p += 16) {
        uint64_t size = Le64(&pm[p]);
        int64_t id = int64_t(Le64(&pm[p + 8]));
        uint64_t index = id < 0 ? uint64_t(-id) : uint64_t(id);
        pages[index] = Page{offset, size};
        offset += size;
    }
    auto smIt = pages.find(sectionsMapId);
    if (smIt == pages.end()) {
        error = "section map page is missing";
        return false;
    }
    std::vector<uint8_t> sm;
    if (!SystemPage(file, kPageBase + smIt->second.offset, sectionsMapComp, sectionsMapSize,
                    sectionsMapCorrection, sm, error, tally)) {
        error = "section map: " + error;
        return false;
    }

    bool haveObjects = false;
    size_t p = 0;
    std::vector<uint8_t> raw, page;
    while (p + 0x40 <= sm.size()) {
        uint64_t dataSize = Le64(&sm[p]);
        uint64_t maxSize = Le64(&sm[p + 0x08]);
        uint64_t encrypted = Le64(&sm[p + 0x10]);
        uint64_t nameLen = Le64(&sm[p + 0x20]);
        uint64_t encoding = Le64(&sm[p + 0x30]);
        uint64_t numPages = Le64(&sm[p + 0x38]);
        p += 0x40;
        // The name length counts bytes, the closing zero included.
        if (nameLen > 512 || p + nameLen > sm.size()) {
            error = "section map is damaged";
            return false;
        }
        std::string name = Utf16ToUtf8(&sm[p], size_t(nameLen) / 2);
        while (!name.empty() && name.back() == '\0')
            name.pop_back();
        p += size_t(nameLen);
        if (numPages > (sm.size() - std::min(sm.size(), p)) / 56) {
            error = "section map is truncated";
            return false;
        }
        std::vector<uint8_t>* target = nullptr;
        if (name == "AcDb:Header")
            target = &out.header;
        else if (name == "AcDb:Classes")
            target = &out.classes;
        else if (name == "AcDb:Handles")
            target = &out.handles;
        else if (name == "AcDb:AcDbObjects")
            target = &out.objectsOwned;
        if (target && encrypted == 1) {
            error = "drawing is password protected";
            return false;
        }
        // Pages of zeros are not stored, so a section may exceed its pages;
        // still it cannot be far larger than the file (pages are 0xF800 in practice).
        if (target && (dataSize > kMaxSize || maxSize > (1u << 20) ||
                       dataSize > uint64_t(file.size()) * 256 + (1u << 24))) {
            error = "section " + name + " claims an impossible size";
            return false;
        }
        if (target)
            target->assign(size_t(dataSize), 0);
        for (uint64_t k = 0; k < numPages; ++k, p += 56) {
            if (!target)
                continue;
            uint64_t dataOffset = Le64(&sm[p]);
            uint64_t pageId = Le64(&sm[p + 0x10]);
            uint64_t usize = Le64(&sm[p + 0x18]);
            uint64_t csize = Le64(&sm[p + 0x20]);
            uint64_t crc = Le64(&sm[p + 0x30]);
            auto it = pages.find(pageId);
            if (it == pages.end() || dataOffset >= target->size() || csize > (1u << 21) ||
                usize > (1u << 21)) {
                out.warnings.push_back(name + ": page " + std::to_string(pageId) + " is missing");
                continue;
            }
            size_t aligned = (size_t(csize) + 7) & ~size_t(7);
            size_t blocks = (aligned + 250) / 251;
            if (!RsData(file, kPageBase + it->second.offset, blocks, 251, encoding == 4, raw,
                        tally)) {
                out.warnings.push_back(name + ": page outside the file");
                continue;
            }
            if (Crc64Mirrored(CrcSeed1(0, csize), raw.data(), size_t(csize)) != crc)
                out.warnings.push_back(name + ": page " + std::to_string(pageId) +
                                       " fails its CRC");
            std::string perr;
            if (!Unpack(raw.data(), size_t(csize), size_t(usize), page, perr))
                out.warnings.push_back(name + ": " + perr);
            size_t n = std::min(page.size(), target->size() - size_t(dataOffset));
            if (n > 0)
                std::memcpy(target->data() + dataOffset, page.data(), n);
        }
        if (target == &out.objectsOwned)
            haveObjects = true;
    }
    if (tally.repaired > 0)
        out.warnings.push_back("file: " + std::to_string(tally.repaired) +
                               " damaged bytes repaired from their Reed-Solomon parity");
    if (tally.lost > 0)
        out.warnings.push_back("file: " + std::to_string(tally.lost) +
                               " Reed-Solomon code words damaged beyond repair");
    if (!haveObjects) {
        error = "objects section is missing";
        return false;
    }
    out.objects = out.objectsOwned;
    return true;
}

} // namespace cad::dwg
