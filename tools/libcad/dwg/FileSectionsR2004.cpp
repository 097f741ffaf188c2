#include <algorithm>
#include <cstring>
#include <map>

#include "Checksums.h"
#include "FileSections.h"
#include "Lz77.h"

namespace cad::dwg {
namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
    return uint64_t(Le32(p)) | (uint64_t(Le32(p + 4)) << 32);
}

constexpr uint32_t kPageMapType = 0x41630E3B;
constexpr uint32_t kSectionMapType = 0x4163003B;
constexpr uint32_t kDataPageType = 0x4163043B;
// A page never decompresses to more than this; larger claims are damage.
constexpr size_t kMaxSystemPage = 64u << 20;
constexpr uint64_t kMaxSectionSize = 1ull << 31;
// Data pages hold 0x7400 bytes in practice; a larger claim is refused so
// that a hostile page size cannot make every page cost megabytes.
constexpr uint32_t kMaxDataPage = 1u << 20;

struct PageInfo {
    uint64_t address = 0;
    uint32_t size = 0;
};

// Reads a system page (page map or section map) at address.
bool ReadSystemPage(std::span<const uint8_t> file, uint64_t address, uint32_t type,
                    std::vector<uint8_t>& out, std::string& error) {
    if (address > file.size() || file.size() - address < 0x14) {
        error = "system page lies outside the file";
        return false;
    }
    const uint8_t* h = &file[size_t(address)];
    if (Le32(h) != type) {
        error = "system page has a wrong signature";
        return false;
    }
    uint32_t dsize = Le32(h + 4), csize = Le32(h + 8), ctype = Le32(h + 12);
    if (dsize > kMaxSystemPage || csize > file.size() - address - 0x14) {
        error = "system page sizes are impossible";
        return false;
    }
    out.assign(dsize, 0);
    if (ctype == 2)
        return DecompressR2004(h + 0x14, csize, out.data(), out.size(), error);
    if (std::min(dsize, csize) > 0)
        std::memcpy(out.data(), h + 0x14, std::min(dsize, csize));
    return true;
}

} // namespace

bool ReadSectionsR2004(std::span<const uint8_t> file, FileSections& out, std::string& error) {
    if (file.size() < 0x100) {
        error = "file too short for a drawing header";
        return false;
    }
    out.maintenance = file[0x0B];
    out.codePage = file[0x13] | (file[0x14] << 8);
    uint8_t hdr[0x6C];
    int32_t seed = 1;
    for (size_t i = 0; i < 0x6C; ++i) {
        seed = int32_t(uint32_t(seed) * 0x343FDu + 0x269EC3u);
        hdr[i] = uint8_t(file[0x80 + i] ^ uint8_t(uint32_t(seed) >> 16));
    }
    if (std::memcmp(hdr, "AcFssFcAJMB", 11) != 0) {
        error = "encrypted file header is damaged";
        return false;
    }
    {
        uint8_t copy[0x6C];
        std::memcpy(copy, hdr, sizeof copy);
        std::memset(copy + 0x68, 0, 4);
        if (Crc32(0, copy, sizeof copy) != Le32(hdr + 0x68))
            out.warnings.push_back("file header CRC mismatch");
    }
    uint64_t pageMapAddr = Le64(hdr + 0x54) + 0x100;
    uint32_t sectionMapId = Le32(hdr + 0x5C);

    std::vector<uint8_t> pm;
    if (!ReadSystemPage(file, pageMapAddr, kPageMapType, pm, error)) {
        error = "page map: " + error;
        return false;
    }
    std::map<int32_t, PageInfo> pages;
    uint64_t addr = 0x100;
    for (size_t p = 0; p + 8 <= pm.size();) {
        int32_t num = int32_t(Le32(&pm[p]));
        uint32_t size = Le32(&pm[p + 4]);
        p += 8;
        if (num < 0)
            p += 16;
        else
            pages[num] = PageInfo{addr, size};
        addr += size;
    }
    auto smIt = pages.find(int32_t(sectionMapId));
    if (smIt == pages.end()) {
        error = "section map page is missing";
        return false;
    }
    std::vector<uint8_t> sm;
    if (!ReadSystemPage(file, smIt->second.address, kSectionMapType, sm, error)) {
        error = "section map: " + error;
        return false;
    }
    if (sm.size() < 20) {
        error = "section map is empty";
        return false;
    }
    uint32_t numDesc = Le32(&sm[0]);
    size_t p = 20;
    bool haveObjects = false;
    std::vector<uint8_t> page;
    for (uint32_t d = 0; d < numDesc && p + 0x60 <= sm.size(); ++d) {
        uint64_t secSize = Le64(&sm[p]);
        uint32_t pageCount = Le32(&sm[p + 8]);
        uint32_t maxPage = Le32(&sm[p + 12]);
        uint32_t compressed = Le32(&sm[p + 20]);
        uint32_t encrypted = Le32(&sm[p + 28]);
        std::string name(reinterpret_cast<const char*>(&sm[p + 32]), 64);
        name.resize(std::strlen(name.c_str()));
        p += 0x60;
        std::vector<uint8_t>* target = nullptr;
        if (name == "AcDb:Header")
            target = &out.header;
        else if (name == "AcDb:Classes")
            target = &out.classes;
        else if (name == "AcDb:Handles")
            target = &out.handles;
        else if (name == "AcDb:AcDbObjects")
            target = &out.objectsOwned;
        else if (name == "AcDb:AcDsPrototype_1b")
            target = &out.dataStore;
        if (p + size_t(pageCount) * 16 > sm.size()) {
            error = "section map is truncated";
            return false;
        }
        if (!target) {
            p += size_t(pageCount) * 16;
            continue;
        }
        if (encrypted == 1) {
            error = "drawing is password protected";
            return false;
        }
        // Pages of zeros are not stored, so a section may exceed its pages;
        // still it cannot be far larger than the file.
        if (secSize > kMaxSectionSize || maxPage > kMaxDataPage ||
            secSize > uint64_t(file.size()) * 256 + (1u << 24)) {
            error = "section " + name + " claims an impossible size";
            return false;
        }
        target->assign(size_t(secSize), 0);
        for (uint32_t k = 0; k < pageCount; ++k, p += 16) {
            int32_t pageNo = int32_t(Le32(&sm[p]));
            uint32_t dataSize = Le32(&sm[p + 4]);
            uint64_t start = Le64(&sm[p + 8]);
            auto it = pages.find(pageNo);
            if (it == pages.end() || start >= target->size()) {
                out.warnings.push_back(name + ": page " + std::to_string(pageNo) + " is missing");
                continue;
            }
            uint64_t a = it->second.address;
            if (a > file.size() || file.size() - a < 32) {
                out.warnings.push_back(name + ": page outside the file");
                continue;
            }
            uint8_t ph[32];
            std::memcpy(ph, &file[size_t(a)], 32);
            uint32_t mask = 0x4164536Bu ^ uint32_t(a);
            for (int j = 0; j < 8; ++j) {
                uint32_t v = Le32(ph + 4 * j) ^ mask;
                std::memcpy(ph + 4 * j, &v, 4);
            }
            if (Le32(ph) != kDataPageType) {
                out.warnings.push_back(name + ": page header is damaged");
                continue;
            }
            uint32_t csize = Le32(ph + 8);
            if (csize != dataSize && dataSize != 0)
                csize = std::min(csize, dataSize);
            if (csize > file.size() - a - 32) {
                out.warnings.push_back(name + ": page data runs past the end of file");
                continue;
            }
            // Files carry the data checksum in the last word of the page header.
            const uint8_t* data = &file[size_t(a + 32)];
            if (PageChecksum(0, data, csize) != Le32(ph + 0x1C))
                out.warnings.push_back(name + ": page checksum mismatch");
            size_t room = std::min<size_t>(maxPage, target->size() - size_t(start));
            std::string perr;
            if (compressed == 2) {
                // The last page may decode a few bytes past the section size.
                page.assign(maxPage, 0);
                if (!DecompressR2004(data, csize, page.data(), page.size(), perr))
                    out.warnings.push_back(name + ": " + perr);
                if (room > 0 && !page.empty())
                    std::memcpy(target->data() + start, page.data(), std::min(room, page.size()));
            } else {
                if (std::min<size_t>(room, csize) > 0)
                    std::memcpy(target->data() + start, data, std::min<size_t>(room, csize));
            }
        }
        if (target == &out.objectsOwned)
            haveObjects = true;
    }
    if (!haveObjects) {
        error = "objects section is missing";
        return false;
    }
    out.objects = out.objectsOwned;
    return true;
}

} // namespace cad::dwg
