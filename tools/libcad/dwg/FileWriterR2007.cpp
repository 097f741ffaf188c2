// 2007 organisation: after 0x80 bytes of file facts, a 0x400-byte file header (compressed,
// Reed-Solomon (255,239) coded and interleaved, random padding, check data at its end);
// then, from 0x480, the page map twice, the data pages (compressed where the section is,
// RS (255,251) coded, with a checksum and a CRC each in the section map), the section map
// twice, and the file header again at the end.
#include <cstring>

#include "CheckRandom.h"
#include "ChecksR2007.h"
#include "FileParts.h"
#include "Lz77CompressorR2007.h"
#include "ObjectMapWriter.h"
#include "PagePool.h"
#include "ReedSolomon.h"
#include "WriterTypes.h"

namespace cad::dwg {
namespace {

constexpr uint64_t kPageBase = 0x480;
constexpr std::size_t kHeaderPage = 0x400;
constexpr std::size_t kCheckData = 0x3D8; // five 64-bit values up to the page's end
constexpr std::size_t kHeaderData = 0x110;

// The sections written, in file order, and how each is stored.
struct SectionKind {
    const char* name;
    uint32_t hash;
    uint64_t maxPage;
    bool compressed; // and its code words interleaved (encoding 4); else kept together (1)
};
constexpr SectionKind kSummary{"AcDb:SummaryInfo", 0x717A060F, 0x80, false};
constexpr SectionKind kPreview{"AcDb:Preview", 0x40AA0473, 0x400, false};
constexpr SectionKind kAppInfo{"AcDb:AppInfo", 0x3FA0043E, 0x300, false};
constexpr SectionKind kAppInfoHistory{"AcDb:AppInfoHistory", 0x96DE0737, 0x580, false};
constexpr SectionKind kRevHistory{"AcDb:RevHistory", 0x60A205B3, 0x1000, true};
constexpr SectionKind kObjects{"AcDb:AcDbObjects", 0x674C05A9, 0xF800, true};
constexpr SectionKind kFreeSpace{"AcDb:ObjFreeSpace", 0x77E2061F, 0xF800, true};
constexpr SectionKind kTemplate{"AcDb:Template", 0x4A1404CE, 0x400, true};
constexpr SectionKind kHandles{"AcDb:Handles", 0x3F6E0450, 0xF800, true};
constexpr SectionKind kClasses{"AcDb:Classes", 0x3F54045F, 0xF800, true};
constexpr SectionKind kAuxHeader{"AcDb:AuxHeader", 0x54F0050A, 0x800, true};
constexpr SectionKind kHeader{"AcDb:Header", 0x32B803D9, 0x800, true};

std::size_t AlignUp(std::size_t n, std::size_t unit) {
    return (n + unit - 1) / unit * unit;
}

// A system page holds its RS-coded data at least twice, in a page of at least 0x400 bytes.
std::size_t SystemPageSize(std::size_t dataSize) {
    std::size_t coded = (AlignUp(dataSize, 8) * 2 + 238) / 239 * 255;
    return coded < 0x400 ? 0x400 : AlignUp(coded, 0x20);
}

// Compressed bytes where shorter, else the bytes themselves.
std::vector<uint8_t> Packed(const uint8_t* p, std::size_t n) {
    std::vector<uint8_t> packed = CompressR2007(p, n);
    if (packed.size() >= n)
        packed.assign(p, p + n);
    return packed;
}

struct SystemPage {
    std::vector<uint8_t> bytes;
    uint64_t size = 0, packedSize = 0, crc = 0, packedCrc = 0, repeats = 0;
};

SystemPage MakeSystemPage(const std::vector<uint8_t>& data, CheckRandom& random) {
    SystemPage page;
    const std::size_t pageSize = SystemPageSize(data.size());
    page.size = data.size();
    page.crc = Crc64Mirrored(CrcSeed1(0, data.size()), data.data(), data.size());
    std::vector<uint8_t> packed = Packed(data.data(), data.size());
    page.packedSize = packed.size();
    page.packedCrc = Crc64Mirrored(CrcSeed1(0, packed.size()), packed.data(), packed.size());
    packed.resize(AlignUp(packed.size(), 8), 0);
    const ReedSolomon& rs = ReedSolomon::SystemPages();
    page.repeats = (pageSize / 255) * std::size_t(rs.K()) / packed.size();
    std::vector<uint8_t> repeated;
    for (uint64_t i = 0; i < page.repeats; ++i)
        repeated.insert(repeated.end(), packed.begin(), packed.end());
    page.bytes = rs.EncodeRun(repeated.data(), repeated.size(), true, random);
    const std::size_t coded = page.bytes.size();
    page.bytes.resize(pageSize);
    random.Fill(page.bytes.data() + coded, pageSize - coded);
    return page;
}

struct DataPage {
    uint64_t id = 0, offset = 0; // offset in the section
    uint64_t size = 0, packedSize = 0, checksum = 0, crc = 0;
    std::vector<uint8_t> bytes; // as stored, a multiple of 0x20
};

struct Section {
    const SectionKind* kind;
    uint64_t size = 0, maxPage = 0;
    std::vector<DataPage> pages;
};

// The pages of a section, compressed and coded side by side but for the padding of their
// last code words, which they then take in order from the padding sequence (so the bytes
// are those of coding them one after another).
Section MakeSection(const SectionKind& kind, const std::vector<uint8_t>& data, uint64_t& nextId,
                    CheckRandom& random) {
    Section s{&kind,
              data.size(),
              kind.compressed ? kind.maxPage
                              : std::max<uint64_t>(kind.maxPage, AlignUp(data.size(), 0x20)),
              {}};
    const ReedSolomon& rs = ReedSolomon::DataPages();
    s.pages.resize((data.size() + s.maxPage - 1) / s.maxPage);
    ForEachPage(s.pages.size(), [&](std::size_t k) {
        DataPage& page = s.pages[k];
        const std::size_t start = k * s.maxPage;
        const std::size_t n = std::min<std::size_t>(s.maxPage, data.size() - start);
        const uint8_t* p = data.data() + start;
        page.offset = start;
        page.size = n;
        page.checksum = PageChecksumR2007(0, p, n);
        std::vector<uint8_t> packed =
            kind.compressed ? Packed(p, n) : std::vector<uint8_t>(p, p + n);
        page.packedSize = packed.size();
        page.crc = Crc64Mirrored(CrcSeed1(0, packed.size()), packed.data(), packed.size());
        packed.resize(AlignUp(packed.size(), 8), 0);
        page.bytes = rs.StartRun(packed.data(), packed.size(), kind.compressed);
    });
    for (DataPage& page : s.pages) {
        page.id = nextId++;
        rs.FinishRun(page.bytes, AlignUp(page.packedSize, 8), kind.compressed, random);
        page.bytes.resize(AlignUp(page.bytes.size(), 0x20), 0);
    }
    return s;
}

// The section map: each section's sizes, name (UTF-16 with its closing zero) and pages.
// (The unnamed empty section some files end the list with is left out: readers report it
// as a section without pages.)
std::vector<uint8_t> SectionMap(const std::vector<Section>& sections) {
    std::vector<uint8_t> out;
    for (const Section& s : sections) {
        const std::size_t nameLength = std::strlen(s.kind->name);
        for (uint64_t v : {s.size, s.maxPage, uint64_t(0), uint64_t(s.kind->hash),
                           uint64_t((nameLength + 1) * 2), uint64_t(0),
                           uint64_t(s.kind->compressed ? 4 : 1), uint64_t(s.pages.size())})
            PutLe(out, v, 8);
        for (std::size_t i = 0; i <= nameLength; ++i)
            PutLe(out, uint8_t(s.kind->name[i]), 2);
        for (const DataPage& p : s.pages)
            for (uint64_t v : {p.offset, uint64_t(p.bytes.size()), p.id, p.size, p.packedSize,
                               p.checksum, p.crc})
                PutLe(out, v, 8);
    }
    return out;
}

// The 0x400-byte header page: the header data compressed, framed by its CRCs, repeated
// over three RS code words, random padding, and the check data at the end.
std::vector<uint8_t> HeaderPage(std::vector<uint8_t> header, CheckRandom& random) {
    SetLe(header, 0x108, 0, 8);
    SetLe(header, 0x108, Crc64Normal(CrcSeed2(0, header.size()), header.data(), header.size()), 8);
    std::vector<uint8_t> packed = Packed(header.data(), header.size());
    const bool compressed = packed.size() < header.size();
    const uint64_t packedCrc =
        Crc64Normal(CrcSeed2(0, packed.size()), packed.data(), packed.size());
    std::vector<uint8_t> sequence;
    const uint64_t first = random.Next();
    PutLe(sequence, first, 8);
    PutLe(sequence, CheckRotate(first, first), 8);
    std::vector<uint8_t> block;
    PutLe(block, Crc64Normal(CrcSeed1(0, sequence.size()), sequence.data(), sequence.size()), 8);
    PutLe(block, first, 8);
    PutLe(block, packedCrc, 8);
    PutLe(block, compressed ? uint64_t(packed.size()) : uint64_t(-int64_t(packed.size())), 8);
    block.insert(block.end(), packed.begin(), packed.end());
    const std::size_t unpadded = block.size();
    block.resize(AlignUp(unpadded, 8));
    random.Fill(block.data() + unpadded, block.size() - unpadded);

    const ReedSolomon& rs = ReedSolomon::SystemPages();
    std::vector<uint8_t> data(3 * std::size_t(rs.K()));
    std::size_t at = 0;
    for (; at + block.size() <= data.size(); at += block.size())
        std::copy(block.begin(), block.end(), data.begin() + long(at));
    random.Fill(data.data() + at, data.size() - at);
    std::vector<uint8_t> page = rs.EncodeRun(data.data(), data.size(), true, random);
    const std::size_t coded = page.size();
    page.resize(kCheckData);
    random.Fill(page.data() + coded, kCheckData - coded);
    return page;
}

// Readers in the field take a 2007 preview as 32 bytes shorter than its section (as if it
// had a 2004 page header), so the empty preview is followed by 32 zero bytes to be read
// whole.
std::vector<uint8_t> PreviewBytes() {
    std::vector<uint8_t> out = EmptyPreviewBytes();
    out.resize(out.size() + 32, 0);
    return out;
}

} // namespace

bool LayOutFileR2007(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error) {
    const FileVersion* fv = FindFileVersion(d.version);
    if (!fv || fv->organisation != Organisation::CodedPages) {
        error = "not a 2007 version";
        return false;
    }
    std::vector<uint8_t> objects, handles;
    PutLe(objects, 0x0DCA, 4);
    if (!AppendObjects(d.objects, objects, handles, error))
        return false;
    // Same drawing, same file: the random sequence grows from the header section's CRC.
    CheckRandom random(Crc64Mirrored(0, d.header.data(), d.header.size()) | 1);
    const std::pair<const SectionKind*, std::vector<uint8_t>> parts[] = {
        {&kSummary, SummaryInfoBytes(d)},
        {&kPreview, PreviewBytes()},
        {&kAppInfo, AppInfoBytes()},
        {&kAppInfoHistory, AppInfoHistoryBytes()}, // readers look for it in 2007 files
        {&kRevHistory, RevHistoryBytes()},
        {&kObjects, std::move(objects)},
        {&kFreeSpace, ObjFreeSpaceBytes(d)},
        {&kTemplate, TemplateBytes(d)},
        {&kHandles, std::move(handles)},
        {&kClasses, d.classes},
        {&kAuxHeader, AuxHeaderBytes(d, *fv)},
        {&kHeader, d.header},
    };
    uint64_t nextId = 1;
    std::vector<Section> sections;
    for (const auto& [kind, data] : parts)
        sections.push_back(MakeSection(*kind, data, nextId, random));
    const SystemPage sectionMap = MakeSystemPage(SectionMap(sections), random);
    const uint64_t sectionMapId = nextId++, sectionMap2Id = nextId++;
    const uint64_t pageMapId = nextId++, pageMap2Id = nextId++;

    // The page map lists every page in file order: its two copies first.
    std::size_t dataPages = 0;
    for (const Section& s : sections)
        dataPages += s.pages.size();
    const std::size_t pageCount = dataPages + 4;
    const std::size_t pageMapSize = SystemPageSize(pageCount * 16);
    std::vector<uint8_t> pm;
    auto list = [&](uint64_t size, uint64_t id) {
        PutLe(pm, size, 8);
        PutLe(pm, id, 8);
    };
    list(pageMapSize, pageMapId);
    list(pageMapSize, pageMap2Id);
    uint64_t summaryAt = 0, previewAt = 0, appInfoAt = 0;
    uint64_t offset = 2 * pageMapSize;
    for (const Section& s : sections)
        for (const DataPage& p : s.pages) {
            if (&p == &s.pages.front()) {
                if (s.kind == &kSummary)
                    summaryAt = kPageBase + offset;
                if (s.kind == &kPreview)
                    previewAt = kPageBase + offset;
                if (s.kind == &kAppInfo)
                    appInfoAt = kPageBase + offset;
            }
            list(p.bytes.size(), p.id);
            offset += p.bytes.size();
        }
    list(sectionMap.bytes.size(), sectionMapId);
    list(sectionMap.bytes.size(), sectionMap2Id);
    const uint64_t pagesEnd = offset + 2 * sectionMap.bytes.size();
    const SystemPage pageMap = MakeSystemPage(pm, random);

    std::vector<uint8_t> h(kHeaderData, 0);
    const uint64_t smCrcSeed = random.Encode(0), pmCrcSeed = random.Encode(0);
    const uint64_t r1 = random.Next(), r2 = random.Next();
    const uint64_t encodedSeed = random.Encode(0);
    const HeaderCheckCrcs check = CheckDataCrcs(r1, r2);
    const uint64_t fields[] = {
        0x70, // header size
        kPageBase + pagesEnd + kHeaderPage,
        pageMap.packedCrc,
        pageMap.repeats,
        pmCrcSeed,
        pageMapSize, // the second page map, after the first
        pageMap2Id,
        0, // the page map, first in the pages
        pageMapId,
        pagesEnd, // the header's copy
        pageMap.packedSize,
        pageMap.size,
        pageCount,
        nextId - 1, // the largest page id
        0x20,
        0x40,
        pageMap.crc,
        0xF800,
        4,
        1,
        sections.size() + 1,
        sectionMap.crc,
        sectionMap.packedSize,
        sectionMap2Id,
        sectionMapId,
        sectionMap.size,
        sectionMap.packedCrc,
        sectionMap.repeats,
        smCrcSeed,
        0x60100,          // stream version
        0,                // CRC seed
        random.Encode(0), // the CRC seed encoded
        random.Seed(),
        0, // the header's CRC, set by HeaderPage
    };
    static_assert(sizeof fields == kHeaderData);
    for (std::size_t i = 0; i < std::size(fields); ++i)
        SetLe(h, i * 8, fields[i], 8);
    std::vector<uint8_t> headerPage = HeaderPage(std::move(h), random);
    for (uint64_t v : {check.normal, check.mirrored, r1, r2, encodedSeed})
        PutLe(headerPage, v, 8);

    file.assign(kPageBase, 0);
    std::memcpy(file.data(), fv->magic, 6);
    file[0x0B] = file[0x12] = uint8_t(d.maintenance);
    file[0x0C] = 3;
    SetLe(file, 0x0D, uint32_t(previewAt), 4);
    file[0x11] = 0x21; // the writing application's version
    SetLe(file, 0x13, uint16_t(d.codePage), 2);
    SetLe(file, 0x20, uint32_t(summaryAt), 4);
    SetLe(file, 0x28, 0x80, 4);
    SetLe(file, 0x2C, uint32_t(appInfoAt), 4);
    std::copy(headerPage.begin(), headerPage.end(), file.begin() + 0x80);
    file.reserve(kPageBase + pagesEnd + kHeaderPage);
    for (int copy = 0; copy < 2; ++copy)
        file.insert(file.end(), pageMap.bytes.begin(), pageMap.bytes.end());
    for (const Section& s : sections)
        for (const DataPage& p : s.pages)
            file.insert(file.end(), p.bytes.begin(), p.bytes.end());
    for (int copy = 0; copy < 2; ++copy)
        file.insert(file.end(), sectionMap.bytes.begin(), sectionMap.bytes.end());
    file.insert(file.end(), headerPage.begin(), headerPage.end());
    return true;
}

} // namespace cad::dwg
