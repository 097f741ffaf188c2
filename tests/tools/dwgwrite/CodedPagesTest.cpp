// The 2007 organisation's own parts: the Reed-Solomon codes against their decoder (with
// damage to repair and damage beyond repair), and the file header's CRCs and check data,
// computed anew for the corpus's own 2007 drawing and for one we write. (The 2007
// compressor: Lz77RoundTripTest.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "CheckRandom.h"
#include "ChecksR2007.h"
#include "CorpusFiles.h"
#include "Lz77R2007.h"
#include "ReedSolomon.h"
#include "cad/Drawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

using namespace cad::dwg;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Random(std::size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
        b = uint8_t(rng() % alphabet);
    return v;
}

uint64_t Le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

TEST(DwgReedSolomon, RepairsWhatTheParityAllowsAndCountsTheRest) {
    struct Case {
        const char* what;
        const ReedSolomon& code;
        bool interleaved;
        std::size_t bytes;
        int errorsPerWord; // in the data bytes of every word
        bool inParity;     // the errors go into the parity bytes instead (single words)
        std::size_t repaired;
        bool beyond; // more errors than the code corrects
    };
    const ReedSolomon& data = ReedSolomon::DataPages();
    const ReedSolomon& system = ReedSolomon::SystemPages();
    const Case cases[] = {
        {"clean data page", data, true, 1000, 0, false, 0, false},
        {"data page, two errors a word", data, true, 1000, 2, false, 8, false},
        {"data page kept together, two a word", data, false, 700, 2, false, 6, false},
        {"data word, two parity errors", data, true, 200, 2, true, 2, false},
        {"data word, three errors", data, true, 251, 3, false, 0, true},
        {"system page, eight errors a word", system, true, 717, 8, false, 24, false},
        {"system word, eight parity errors", system, true, 100, 8, true, 8, false},
        {"system word, nine errors", system, true, 239, 9, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> in = Random(c.bytes, unsigned(c.bytes));
        CheckRandom random(42);
        std::vector<uint8_t> stored = c.code.EncodeRun(in.data(), in.size(), c.interleaved, random);
        const std::size_t words = c.code.Words(in.size());
        ASSERT_EQ(stored.size(),
                  c.interleaved ? words * 255 : in.size() + words * std::size_t(c.code.Parity()));
        std::mt19937 rng(7);
        const std::size_t k = std::size_t(c.code.K());
        for (std::size_t w = 0; w < words; ++w) {
            const std::size_t have = std::min(k, c.bytes - w * k);
            std::set<std::size_t> picked;
            while (int(picked.size()) < c.errorsPerWord)
                picked.insert(c.inParity ? k + rng() % std::size_t(c.code.Parity()) : rng() % have);
            for (std::size_t j : picked) {
                // Byte j of word w: interleaved byte by byte, else the data, then the parity.
                std::size_t at = c.interleaved ? j * words + w
                                 : j < k       ? w * k + j
                                               : c.bytes + w * std::size_t(c.code.Parity()) + j - k;
                stored[at] ^= uint8_t(1 + rng() % 255);
            }
        }
        std::size_t repaired = 0, lost = 0;
        std::vector<uint8_t> out =
            c.code.DecodeRun(stored.data(), in.size(), c.interleaved, repaired, lost);
        if (!c.beyond) {
            EXPECT_EQ(repaired, c.repaired);
            EXPECT_EQ(lost, 0u);
            EXPECT_EQ(out, in);
        } else {
            // Beyond its reach a code may also "repair" towards another word: never to the
            // original, which is what the pages' CRCs then catch.
            EXPECT_TRUE(lost > 0 || out != in);
        }
    }
}

TEST(DwgCheckRandom, EncodedValuesDecodeAndPaddingDiffers) {
    CheckRandom random(0x24CC9552ADDDCBDBull);
    std::set<uint64_t> seen;
    for (uint32_t v = 0; v < 1024; ++v) {
        uint64_t e = random.Encode(v);
        EXPECT_EQ(CheckRandom::Decode(e), v);
        seen.insert(e);
    }
    EXPECT_EQ(seen.size(), 1024u); // the random bits around the value change every time
    uint8_t pad[64];
    random.Fill(pad, sizeof pad);
    EXPECT_GT(std::set<uint8_t>(pad, pad + 64).size(), 32u);
}

namespace {

// The file header of a 2007 file checked as a reader that trusts nothing would: the code
// words clean, the header's CRC, the compressed data's CRC and the check data's CRCs as
// computed from their random values, and the encoded seeds hiding the seed 0.
void ExpectSoundFileHeader(const std::vector<uint8_t>& file) {
    ASSERT_GE(file.size(), 0x480u);
    const ReedSolomon& rs = ReedSolomon::SystemPages();
    std::size_t repaired = 0, lost = 0;
    std::vector<uint8_t> block = rs.DecodeRun(file.data() + 0x80, 3 * 239, true, repaired, lost);
    EXPECT_EQ(repaired + lost, 0u);
    const int64_t packedSize = int64_t(Le64(&block[0x18]));
    std::vector<uint8_t> header(0x110);
    if (packedSize < 0) {
        ASSERT_EQ(-packedSize, 0x110);
        std::copy(block.begin() + 0x20, block.begin() + 0x20 + 0x110, header.begin());
    } else {
        ASSERT_LT(packedSize, 0x110);
        std::string error;
        ASSERT_TRUE(DecompressR2007(&block[0x20], std::size_t(packedSize), header.data(),
                                    header.size(), error))
            << error;
    }
    // The checking sequence: a random value and its rotation by itself, and their CRC.
    uint8_t sequence[16];
    std::copy(block.begin() + 8, block.begin() + 16, sequence);
    const uint64_t first = Le64(sequence);
    const uint64_t second = CheckRotate(first, first);
    for (int i = 0; i < 8; ++i)
        sequence[8 + i] = uint8_t(second >> (8 * i));
    EXPECT_EQ(Crc64Normal(CrcSeed1(0, 16), sequence, 16), Le64(&block[0]));
    const std::size_t stored = packedSize < 0 ? 0x110 : std::size_t(packedSize);
    EXPECT_EQ(Crc64Normal(CrcSeed2(0, stored), &block[0x20], stored), Le64(&block[0x10]));
    const uint64_t headerCrc = Le64(&header[0x108]);
    std::fill(header.begin() + 0x108, header.end(), 0);
    EXPECT_EQ(Crc64Normal(CrcSeed2(0, 0x110), header.data(), 0x110), headerCrc);
    for (std::size_t at : {0x20u, 0xE0u, 0xF8u}) // the seeds of both maps and the file's
        EXPECT_EQ(CheckRandom::Decode(Le64(&header[at])), 0u) << at;
    const uint8_t* check = file.data() + 0x80 + 0x3D8;
    const HeaderCheckCrcs crcs = CheckDataCrcs(Le64(check + 16), Le64(check + 24));
    EXPECT_EQ(crcs.normal, Le64(check));
    EXPECT_EQ(crcs.mirrored, Le64(check + 8));
    EXPECT_EQ(CheckRandom::Decode(Le64(check + 32)), 0u);
    // The file header again at the end.
    ASSERT_EQ(Le64(&header[0x08]), file.size());
    EXPECT_TRUE(std::equal(file.begin() + 0x80, file.begin() + 0x480, file.end() - 0x400));
}

cad::Drawing SmallDrawing() {
    cad::Drawing d;
    for (int i = 0; i < 200; ++i) {
        cad::Entity e;
        e.data = cad::Line{{double(i), 0, 0}, {double(i), 10.0 + i, 0}};
        d.ModelSpace().entities.push_back(e);
    }
    return d;
}

std::vector<uint8_t> Written(const cad::Drawing& d) {
    std::vector<uint8_t> bytes;
    WriteNote note;
    cad::Status st = WriteDwgBuffer(d, cad::Version::AC1021, bytes, note);
    EXPECT_TRUE(st.ok) << st.message;
    return bytes;
}

} // namespace

TEST(DwgFileHeaderR2007, CrcsAndCheckDataAgreeForTheCorpusFileAndOurs) {
    ExpectSoundFileHeader(Written(SmallDrawing()));
    const fs::path genuine = fs::path(CorpusDir()) / "dwg" / "example_2007.dwg";
    if (CorpusDir().empty() || !fs::exists(genuine))
        GTEST_SKIP() << "corpus drawing example_2007.dwg not present: checked ours only";
    ExpectSoundFileHeader(ReadBytes(genuine.string()));
}

// Damage the parity can repair is repaired and told; damage beyond it is told too (the
// page CRC catches what the parity gets wrong), and the file is never taken for a sound one.
TEST(DwgFileHeaderR2007, DamagedPagesAreRepairedOrReported) {
    const cad::Drawing d = SmallDrawing();
    const std::vector<uint8_t> sound = Written(d);
    cad::Drawing want;
    ReadReport wantReport;
    ASSERT_TRUE(ReadDwgBuffer(sound.data(), sound.size(), want, wantReport).ok);
    EXPECT_FALSE(wantReport.Damaged());
    ASSERT_EQ(want.ModelSpace().entities.size(), 200u);

    struct Case {
        const char* what;
        std::size_t from, to, step; // bytes changed: from, from + step, … below to
        bool readable;
        const char* says;
    };
    const std::size_t end = sound.size();
    const Case cases[] = {
        // One byte in every 257 changes at most one byte of any interleaved code word.
        {"pages, a byte every 257", 0x480, end - 0x400, 257, true, "repaired"},
        {"file header, a byte every 100", 0x80, 0x80 + 765, 100, true, "repaired"},
        // The objects' page follows five small ones of 0x6C0 bytes in all.
        {"40 bytes in a row in the objects' page", 0x1350, 0x1350 + 40, 1, true, "fails its CRC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = sound;
        for (std::size_t at = c.from; at < c.to; at += c.step)
            bytes[at] ^= 0xA5;
        cad::Drawing back;
        ReadReport r;
        cad::Status st = ReadDwgBuffer(bytes.data(), bytes.size(), back, r);
        ASSERT_EQ(st.ok, c.readable) << st.message;
        EXPECT_TRUE(r.Damaged());
        std::string all;
        for (const std::string& w : r.warnings)
            all += w + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        if (std::string(c.says) == "repaired")
            EXPECT_EQ(back.ModelSpace().entities.size(), 200u);
    }
}
