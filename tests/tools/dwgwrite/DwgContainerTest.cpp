// The file layer on its own: the object map against its reader, and the corpus drawings'
// own sections and objects laid out anew in each organisation, read back by our reader and
// by dwgread. (The page compressors: Lz77RoundTripTest.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "BitReader.h"
#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "FileSections.h"
#include "IndependentReaders.h"
#include "ObjectMap.h"
#include "ObjectMapWriter.h"
#include "WriterTypes.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad::dwg;
namespace fs = std::filesystem;

TEST(DwgObjectMapWriter, ReadsBackInHandleOrderAcrossPieces) {
    std::vector<MapEntry> in;
    std::mt19937 rng(3);
    uint64_t h = 0;
    for (int i = 0; i < 5000; ++i) {
        h += 1 + rng() % (i % 100 == 0 ? 100000 : 3);
        in.push_back({h, int64_t(rng() % 50000000)}); // offsets go back and forth
    }
    in.push_back({0xFFFFFFFFFFull, 1});
    std::vector<MapEntry> shuffled = in;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::vector<uint8_t> map = WriteObjectMap(shuffled);
    std::vector<MapEntry> out;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadObjectMap(map, out, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].handle, in[i].handle);
        EXPECT_EQ(out[i].offset, in[i].offset);
    }
    // Pieces stay within the size readers accept.
    for (std::size_t p = 0; p + 2 <= map.size();) {
        std::size_t size = std::size_t(map[p] << 8 | map[p + 1]);
        EXPECT_LE(size, 2032u);
        p += size + 2;
    }
}

namespace {

std::map<std::string, std::size_t> Kinds(const cad::Drawing& d) {
    std::map<std::string, std::size_t> out;
    for (const auto& b : d.blocks)
        for (const auto& e : b.entities)
            ++out[e.DxfName()];
    return out;
}

} // namespace

TEST(DwgFileLayout, CorpusSectionsLaidOutAgainReadTheSame) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_relayout";
    fs::create_directories(dir);
    int laidOut = 0;
    for (const std::string& path : CorpusDwgFiles()) {
        std::vector<uint8_t> file = ReadBytes(path);
        EncodedDrawing d;
        FileSections s;
        std::string error;
        if (!TakeApart(file, d, s, error))
            continue; // versions the writer does not produce
        SCOPED_TRACE(path);
        std::vector<uint8_t> out;
        ASSERT_TRUE(LayOutFile(d, out, error)) << error;
        cad::Drawing a, b;
        ReadReport ra, rb;
        ASSERT_TRUE(ReadDwgBuffer(file.data(), file.size(), a, ra).ok);
        cad::Status st = ReadDwgBuffer(out.data(), out.size(), b, rb);
        ASSERT_TRUE(st.ok) << st.message;
        EXPECT_EQ(rb.crcErrors, ra.crcErrors);
        EXPECT_EQ(rb.warnings, ra.warnings);
        EXPECT_EQ(rb.objects, ra.objects);
        EXPECT_EQ(Kinds(b), Kinds(a));
        const fs::path written = dir / fs::path(path).filename();
        std::ofstream(written, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        // dwgread finds fault with some corpus drawings themselves: the copy may have
        // those faults, no others.
        ReaderVerdict v = Dwgread(written.string());
        if (v.available) {
            std::multiset<std::string> own(v.problems.begin(), v.problems.end());
            for (const std::string& l : Dwgread(path).problems)
                if (auto it = own.find(l); it != own.end())
                    own.erase(it);
            std::string lines;
            for (const std::string& l : own)
                lines += l + "\n";
            EXPECT_TRUE(own.empty()) << lines;
        }
        // The npm reader sees the same entities, and no more trouble than in the original
        // (on the drawings of every version; the one-entity drawings add only time).
        const bool sampled = fs::path(path).parent_path().filename() == "dwg";
        ReaderCounts npm = sampled ? NpmCounts(written.string()) : ReaderCounts{};
        if (npm.available) {
            ReaderCounts before = NpmCounts(path);
            EXPECT_EQ(npm.counts, before.counts);
            EXPECT_EQ(npm.why, before.why);
        }
        ++laidOut;
    }
    EXPECT_GT(laidOut, 0);
}
