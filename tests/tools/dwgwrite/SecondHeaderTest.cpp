// The R13-R2000 second file header: the corpus drawings' own read as our writer expects,
// and in every drawing we write it sits after the object map, repeats the file header's
// locators and names the objects a reader looks for by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "BitReader.h"
#include "CorpusFiles.h"
#include "ObjectMap.h"
#include "SecondHeaderR15.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/WriteDwg.h"

using namespace cad::dwg;
namespace fs = std::filesystem;

namespace {

uint32_t Le32(const std::vector<uint8_t>& f, std::size_t at) {
    return uint32_t(f[at]) | (uint32_t(f[at + 1]) << 8) | (uint32_t(f[at + 2]) << 16) |
           (uint32_t(f[at + 3]) << 24);
}

std::vector<SectionLocator> FileHeaderLocators(const std::vector<uint8_t>& f) {
    std::vector<SectionLocator> out(Le32(f, 0x15));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {f[0x19 + 9 * i], Le32(f, 0x19 + 9 * i + 1), Le32(f, 0x19 + 9 * i + 5)};
    return out;
}

bool IsR15Family(const std::vector<uint8_t>& f) {
    const Version v = VersionFromMagic(std::string(f.begin(), f.begin() + 6));
    return v == Version::R13 || v == Version::R14 || v == Version::R2000;
}

// The object type each handle record names (table controls, then three dictionaries).
constexpr int kRecordTypes[14] = {0, 48, 50, 52, 56, 60, 62, 64, 66, 68, 70, 42, 42, 42};

int TypeAt(const std::vector<uint8_t>& f, int64_t offset) {
    BitReader r(f.data() + offset, f.size() - std::size_t(offset), Version::R2000);
    r.MS();
    return r.BS();
}

void ExpectSound(const std::vector<uint8_t>& f, bool written) {
    const std::vector<SectionLocator> locs = FileHeaderLocators(f);
    const uint32_t at = SecondHeaderAddress(locs);
    SecondHeaderR15 h;
    std::string error;
    ASSERT_TRUE(ReadSecondHeaderR15(f, at, h, error)) << error;
    EXPECT_EQ(h.at, at);
    EXPECT_EQ(std::string(VersionName(h.version)), std::string(f.begin(), f.begin() + 6));
    EXPECT_EQ(h.maintenance, f[0x0B]);
    EXPECT_EQ(h.codePage, f[0x13] | (f[0x14] << 8));
    ASSERT_GE(h.sections.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) { // the corpus files leave the template out
        EXPECT_EQ(h.sections[i].number, locs[i].number);
        EXPECT_EQ(h.sections[i].seeker, locs[i].seeker);
        EXPECT_EQ(h.sections[i].size, locs[i].size);
    }
    if (written) {
        EXPECT_EQ(h.sections.size(), locs.size());
        EXPECT_EQ(h.writerVersion & 0xFF, f[0x11]);
    }

    std::vector<uint8_t> mapBytes(f.begin() + locs[2].seeker,
                                  f.begin() + locs[2].seeker + locs[2].size);
    std::vector<MapEntry> map;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadObjectMap(mapBytes, map, error, warnings)) << error;
    for (const MapEntry& e : map)
        EXPECT_GT(h.handles[0], e.handle) << "HANDSEED is not above every handle";
    for (int i = 1; i < 14; ++i) {
        auto it = std::find_if(map.begin(), map.end(),
                               [&](const MapEntry& e) { return e.handle == h.handles[i]; });
        ASSERT_NE(it, map.end()) << "record " << i << " names no object";
        EXPECT_EQ(TypeAt(f, it->offset), kRecordTypes[i]) << "record " << i;
    }
}

} // namespace

TEST(DwgSecondHeader, CorpusDrawingsHoldWhatTheWriterWrites) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    int seen = 0;
    for (const std::string& path : CorpusDwgFiles()) {
        const std::vector<uint8_t> f = ReadBytes(path);
        if (!IsR15Family(f))
            continue;
        SCOPED_TRACE(path);
        ExpectSound(f, false);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

TEST(DwgSecondHeader, EveryWrittenVersionReadsBack) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const fs::path source = fs::path(CorpusDir()) / "dwg" / "example_2000.dwg";
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDrawingFile(source.string(), d).ok);
    for (cad::Version v : {cad::Version::AC1012, cad::Version::AC1014, cad::Version::AC1015}) {
        SCOPED_TRACE(int(v));
        std::vector<uint8_t> out;
        WriteNote note;
        ASSERT_TRUE(WriteDwgBuffer(d, v, out, note).ok);
        ExpectSound(out, true);
        // A changed byte inside it is found.
        const uint32_t at = SecondHeaderAddress(FileHeaderLocators(out));
        out[at + 40] ^= 0x10;
        SecondHeaderR15 h;
        std::string error;
        EXPECT_FALSE(ReadSecondHeaderR15(out, at, h, error));
    }
}
