// 2004-family organisation: a file header whose second half is encrypted, data pages
// (compressed, 32-byte encrypted page headers with checksums), the section map and the
// section page map as system pages, and a copy of the encrypted header at the end.
#include <cstring>

#include "Checksums.h"
#include "FileParts.h"
#include "Lz77Compressor.h"
#include "ObjectMapWriter.h"
#include "PagePool.h"
#include "WriterTypes.h"

namespace cad::dwg {
namespace {

constexpr uint32_t kPageMapType = 0x41630E3B;
constexpr uint32_t kSectionMapType = 0x4163003B;
constexpr uint32_t kDataPageType = 0x4163043B;
constexpr uint32_t kMaxPage = 0x7400;
constexpr std::size_t kEncryptedSize = 0x6C;

// The sequence the file header is encrypted with (and whose tail fills 0xEC-0xFF).
std::vector<uint8_t> MagicSequence() {
    std::vector<uint8_t> out(0x100);
    uint32_t seed = 1;
    for (uint8_t& b : out) {
        seed = seed * 0x343FDu + 0x269EC3u;
        b = uint8_t(seed >> 16);
    }
    return out;
}

std::size_t Align(std::size_t n) {
    return (n + 0x1F) & ~std::size_t(0x1F);
}

// A compressed section is cut into pages of kMaxPage; an uncompressed one is a single page
// padded to a multiple of `unit` that leaves room for a page header (readers check that).
struct Section {
    const char* name;
    std::vector<uint8_t> data;
    uint32_t unit = 0; // 0: compressed

    bool Compressed() const { return unit == 0; }
    uint32_t MaxPage() const {
        return Compressed() ? kMaxPage : uint32_t((data.size() + 32 + unit - 1) / unit * unit);
    }
};

struct PagePlaced {
    uint32_t number, dataSize;
    uint64_t start;
};

// A data page's body as stored and the checksum of it its header carries.
struct PageBody {
    std::vector<uint8_t> bytes;
    uint32_t checksum = 0;
};

// Pages compressed at once: enough to keep the threads busy to the end of a batch, few
// enough that what is held (their bodies) stays a few MB.
constexpr std::size_t kBatch = 256;

PageBody Body(const Section& s, std::size_t start) {
    const std::size_t maxPage = s.MaxPage();
    const std::size_t n = std::min<std::size_t>(maxPage, s.data.size() - start);
    PageBody b;
    if (s.Compressed()) {
        b.bytes = CompressR2004(s.data.data() + start, n);
    } else {
        b.bytes.assign(s.data.begin() + long(start), s.data.begin() + long(start + n));
        b.bytes.resize(maxPage, 0);
    }
    b.checksum = PageChecksum(0, b.bytes.data(), b.bytes.size());
    return b;
}

class Layout {
  public:
    explicit Layout(std::vector<uint8_t>& file) : m_file(file) { m_file.assign(0x100, 0); }

    // Stores one data section as pages; returns the pages in order. A batch of pages is
    // compressed side by side, then laid out in order (a batch bounds what is held at once).
    std::vector<PagePlaced> AddSection(const Section& s, uint32_t id, uint64_t& firstAddress) {
        std::vector<PagePlaced> pages;
        firstAddress = m_file.size();
        const std::size_t maxPage = s.MaxPage();
        const std::size_t count = (s.data.size() + maxPage - 1) / maxPage;
        std::vector<PageBody> batch;
        for (std::size_t first = 0; first < count; first += kBatch) {
            batch.assign(std::min(kBatch, count - first), {});
            ForEachPage(batch.size(),
                        [&](std::size_t k) { batch[k] = Body(s, (first + k) * maxPage); });
            for (std::size_t k = 0; k < batch.size(); ++k)
                pages.push_back(Place(batch[k], id, (first + k) * maxPage));
        }
        return pages;
    }

    // A data page at the end of the file: its encrypted header, then its body.
    PagePlaced Place(const PageBody& body, uint32_t id, std::size_t start) {
        uint64_t address = m_file.size();
        uint32_t pageSize = uint32_t(Align(32 + body.bytes.size()));
        uint32_t h[8] = {kDataPageType,
                         id,
                         uint32_t(body.bytes.size()),
                         pageSize,
                         uint32_t(start),
                         uint32_t(uint64_t(start) >> 32),
                         0,
                         body.checksum};
        h[6] = PageChecksum(h[7], reinterpret_cast<const uint8_t*>(h), 32);
        uint32_t mask = 0x4164536Bu ^ uint32_t(address);
        for (uint32_t v : h)
            PutLe(m_file, v ^ mask, 4);
        m_file.insert(m_file.end(), body.bytes.begin(), body.bytes.end());
        m_file.resize(address + pageSize, 0);
        return {NewPage(pageSize), uint32_t(body.bytes.size()), start};
    }

    // A system page: header, compressed data, the header again with sizes and checksum 0.
    static std::vector<uint8_t> SystemPage(uint32_t type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> body = CompressR2004(data.data(), data.size());
        std::vector<uint8_t> out;
        PutLe(out, type, 4);
        PutLe(out, data.size(), 4);
        PutLe(out, body.size(), 4);
        PutLe(out, 2, 4);
        PutLe(out, 0, 4);
        uint32_t sum = PageChecksum(0, out.data(), out.size());
        sum = PageChecksum(sum, body.data(), body.size());
        SetLe(out, 16, sum, 4);
        out.insert(out.end(), body.begin(), body.end());
        for (uint32_t v : {type, 0u, 0u, 2u, 0u})
            PutLe(out, v, 4);
        out.resize(Align(out.size()), 0);
        return out;
    }

    uint32_t AddSystemPage(const std::vector<uint8_t>& page, uint64_t& address) {
        address = m_file.size();
        m_file.insert(m_file.end(), page.begin(), page.end());
        return NewPage(uint32_t(page.size()));
    }

    uint32_t NewPage(uint32_t size) {
        m_pageSizes.push_back(size);
        return uint32_t(m_pageSizes.size());
    }
    const std::vector<uint32_t>& PageSizes() const { return m_pageSizes; }
    std::vector<uint8_t>& File() { return m_file; }

  private:
    std::vector<uint8_t>& m_file;
    std::vector<uint32_t> m_pageSizes;
};

} // namespace

bool LayOutFileR2004(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error) {
    const FileVersion* fv = FindFileVersion(d.version);
    if (!fv || fv->organisation != Organisation::Pages) {
        error = "not a 2004-family version";
        return false;
    }
    // The objects section starts with its signature; the map's offsets count from there.
    std::vector<uint8_t> objects, handles;
    PutLe(objects, 0x0DCA, 4);
    if (!AppendObjects(d.objects, objects, handles, error))
        return false;
    // In the order of the stream; ids count down to 1, the map lists them in this order.
    std::vector<Section> sections;
    // First, as the program that made the format lists it (with the highest id).
    if (!d.dataStore.empty())
        sections.push_back({"AcDb:AcDsPrototype_1b", d.dataStore});
    sections.push_back({"AcDb:SummaryInfo", SummaryInfoBytes(d), 0x80});
    sections.push_back({"AcDb:Preview", EmptyPreviewBytes(), 0x400});
    sections.push_back({"AcDb:AppInfo", AppInfoBytes(), 0x80});
    sections.push_back({"AcDb:RevHistory", RevHistoryBytes()});
    sections.push_back({"AcDb:AcDbObjects", std::move(objects)});
    sections.push_back({"AcDb:ObjFreeSpace", ObjFreeSpaceBytes(d)});
    sections.push_back({"AcDb:Template", TemplateBytes(d)});
    sections.push_back({"AcDb:Handles", std::move(handles)});
    sections.push_back({"AcDb:Classes", d.classes});
    sections.push_back({"AcDb:AuxHeader", AuxHeaderBytes(d, *fv)});
    sections.push_back({"AcDb:Header", d.header});

    Layout layout(file);
    std::vector<uint8_t> sectionMap;
    const uint32_t count = uint32_t(sections.size()) + 1; // with the empty section 0
    for (uint32_t v : {count, 2u, kMaxPage, 0u, count})
        PutLe(sectionMap, v, 4);
    auto describe = [&](const char* name, uint64_t size, const std::vector<PagePlaced>& pages,
                        const Section& s, uint32_t id) {
        PutLe(sectionMap, size, 8);
        PutLe(sectionMap, pages.size(), 4);
        PutLe(sectionMap, s.MaxPage(), 4);
        PutLe(sectionMap, 1, 4);
        PutLe(sectionMap, s.Compressed() ? 2 : 1, 4);
        PutLe(sectionMap, id, 4);
        PutLe(sectionMap, 0, 4); // not encrypted
        char label[64] = {};
        std::strncpy(label, name, sizeof label - 1);
        sectionMap.insert(sectionMap.end(), label, label + 64);
        for (const PagePlaced& p : pages) {
            PutLe(sectionMap, p.number, 4);
            PutLe(sectionMap, p.dataSize, 4);
            PutLe(sectionMap, p.start, 8);
        }
    };
    describe("", 0, {}, Section{"", {}}, 0);
    uint64_t previewAddress = 0, summaryAddress = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        uint64_t first = 0;
        uint32_t id = uint32_t(sections.size() - i);
        auto pages = layout.AddSection(sections[i], id, first);
        if (std::strcmp(sections[i].name, "AcDb:Preview") == 0)
            previewAddress = first + 0x20;
        if (std::strcmp(sections[i].name, "AcDb:SummaryInfo") == 0)
            summaryAddress = first + 0x20;
        describe(sections[i].name, sections[i].data.size(), pages, sections[i], id);
    }
    uint64_t sectionMapAddress = 0;
    uint32_t sectionMapId =
        layout.AddSystemPage(Layout::SystemPage(kSectionMapType, sectionMap), sectionMapAddress);

    // The page map lists itself. Its compressed size depends on the size it lists, so the
    // listed size only grows and the page is padded to it: this always settles.
    const uint32_t pageMapId = sectionMapId + 1;
    uint32_t pageMapSize = 0;
    std::vector<uint8_t> pageMapPage;
    for (;;) {
        std::vector<uint8_t> pm;
        for (uint32_t i = 0; i < layout.PageSizes().size(); ++i) {
            PutLe(pm, i + 1, 4);
            PutLe(pm, layout.PageSizes()[i], 4);
        }
        PutLe(pm, pageMapId, 4);
        PutLe(pm, pageMapSize, 4);
        pageMapPage = Layout::SystemPage(kPageMapType, pm);
        if (pageMapPage.size() <= pageMapSize) {
            pageMapPage.resize(pageMapSize, 0);
            break;
        }
        pageMapSize = uint32_t(pageMapPage.size());
    }
    uint64_t pageMapAddress = 0;
    layout.AddSystemPage(pageMapPage, pageMapAddress);
    const uint64_t secondHeaderAddress = file.size();

    std::vector<uint8_t> h;
    const char id[12] = "AcFssFcAJMB";
    h.insert(h.end(), id, id + 12);
    for (uint32_t v : {0u, uint32_t(kEncryptedSize), 4u, 0u, 0u, 0u, 1u, pageMapId})
        PutLe(h, v, 4);
    PutLe(h, pageMapAddress - 0x100 + pageMapSize, 8); // counted from 0x100 like the page map's
    PutLe(h, secondHeaderAddress, 8);
    for (uint32_t v : {0u, pageMapId, 0x20u, 0x80u, 0x40u, pageMapId})
        PutLe(h, v, 4);
    PutLe(h, pageMapAddress - 0x100, 8);
    for (uint32_t v : {sectionMapId, pageMapId, 0u, 0u})
        PutLe(h, v, 4);
    SetLe(h, 0x68, Crc32(0, h.data(), h.size()), 4);
    const std::vector<uint8_t> magic = MagicSequence();
    for (std::size_t i = 0; i < kEncryptedSize; ++i)
        h[i] ^= magic[i];
    file.insert(file.end(), h.begin(), h.end());

    for (int i = 0; i < 6; ++i)
        file[i] = uint8_t(fv->magic[i]);
    // Readers take the maintenance release from either byte: both say the same.
    file[0x0B] = file[0x12] = uint8_t(d.maintenance);
    file[0x0C] = 3;
    SetLe(file, 0x0D, uint32_t(previewAddress), 4);
    file[0x11] = 0x21; // the writing application's version
    SetLe(file, 0x13, uint16_t(d.codePage), 2);
    SetLe(file, 0x20, uint32_t(summaryAddress), 4);
    SetLe(file, 0x28, 0x80, 4);
    std::copy(h.begin(), h.end(), file.begin() + 0x80);
    std::copy(magic.begin() + 0xEC, magic.end(), file.begin() + 0xEC);
    return true;
}

} // namespace cad::dwg
