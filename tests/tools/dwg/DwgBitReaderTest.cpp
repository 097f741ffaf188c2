// Bit codes and the R2004 decompressor on hand-made streams, including the
// worked examples of the format description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/MTextBreaks.h"
#include "BitReader.h"
#include "Checksums.h"
#include "Lz77.h"
#include "TextCodec.h"

using namespace cad::dwg;

namespace {

// Bytes from a string of '0'/'1' (spaces ignored), padded with zeros.
std::vector<uint8_t> Bits(const std::string& s) {
    std::vector<uint8_t> out;
    int n = 0;
    for (char c : s) {
        if (c != '0' && c != '1')
            continue;
        if (n % 8 == 0)
            out.push_back(0);
        if (c == '1')
            out.back() |= uint8_t(0x80 >> (n % 8));
        ++n;
    }
    return out;
}

} // namespace

TEST(DwgBitCodes, BitShortsOfTheWorkedExample) {
    auto b = Bits("0000000001000000011011010000111110");
    BitReader r(b.data(), b.size(), Version::R2000);
    EXPECT_EQ(r.BS(), 257);
    EXPECT_EQ(r.BS(), 0);
    EXPECT_EQ(r.BS(), 256);
    EXPECT_EQ(r.BS(), 15);
    EXPECT_EQ(r.BS(), 0);
}

TEST(DwgBitCodes, BitLongsOfTheWorkedExample) {
    auto b = Bits("000000000100000001000000000000000010010000111110");
    BitReader r(b.data(), b.size(), Version::R2000);
    EXPECT_EQ(r.BL(), 257);
    EXPECT_EQ(r.BL(), 0);
    EXPECT_EQ(r.BL(), 15);
    EXPECT_EQ(r.BL(), 0);
}

TEST(DwgBitCodes, ModularCharsAndShorts) {
    struct Case {
        std::vector<uint8_t> bytes;
        int64_t value;
    };
    const Case cases[] = {
        {{0x82, 0x24}, 4610},
        {{0xE9, 0x97, 0xE6, 0x35}, 112823273},
        {{0x85, 0x4B}, -1413},
    };
    for (const auto& c : cases) {
        BitReader r(c.bytes.data(), c.bytes.size(), Version::R2000);
        EXPECT_EQ(r.MC(), c.value);
    }
    const uint8_t ms[] = {0x31, 0xF4, 0x8D, 0x00};
    BitReader r(ms, sizeof ms, Version::R2000);
    EXPECT_EQ(r.MS(), 4650033u);
}

TEST(DwgBitCodes, HandleReferencesAndOffsets) {
    const uint8_t b[] = {0x52, 0x05, 0xE7, 0x61, 0x03, 0xA1, 0x02, 0xC1, 0x02};
    BitReader r(b, sizeof b, Version::R2000);
    HandleRef h = r.H();
    EXPECT_EQ(h.code, 5);
    EXPECT_EQ(h.Resolve(0x100), 0x5E7u);
    EXPECT_EQ(r.H().Resolve(0x100), 0x101u); // code 6: next
    EXPECT_EQ(r.H().Resolve(0x100), 0x102u); // code A: plus offset
    EXPECT_EQ(r.H().Resolve(0x100), 0xFEu);  // code C: minus offset
}

TEST(DwgBitCodes, DoublesWithDefaultPatchTheDefault) {
    // 01: four bytes replace the low half of the default 1.0.
    auto b = Bits("01 00000000 00000000 00000000 00000000  00  11");
    BitReader r(b.data(), b.size(), Version::R2000);
    EXPECT_EQ(r.DD(1.0), 1.0);
    EXPECT_EQ(r.DD(2.5), 2.5);
    EXPECT_THROW(r.DD(0.0), DwgError); // a full double needs 64 more bits
}

TEST(DwgBitCodes, ReadingPastTheEndThrowsInsteadOfOverrunning) {
    const uint8_t b[] = {0x00};
    BitReader r(b, sizeof b, Version::R2000);
    EXPECT_THROW(r.BD(), DwgError);
    const uint8_t t[] = {0x40, 0x40}; // text of 1 char claims 0x01.. then nothing
    BitReader r2(t, sizeof t, Version::R2000);
    EXPECT_THROW(r2.T8(), DwgError);
}

TEST(DwgChecksums, KnownValues) {
    const uint8_t s[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc32(0, s, sizeof s), 0xCBF43926u);
    EXPECT_EQ(Crc16(0, s, sizeof s), 0xBB3Du);
    EXPECT_EQ(PageChecksum(0, s, sizeof s), 0x091501DDu);
}

TEST(DwgLz77, LiteralsBackReferencesAndTheEnd) {
    // 5 literals, then 4 bytes copied from 5 back (short form: count 5-1,
    // offset 1<<2 counted from the byte before), then the end mark.
    std::vector<uint8_t> in = {0x02, 'a', 'b', 'c', 'd', 'e', 0x50, 0x01, 0x11};
    std::vector<uint8_t> out(9);
    std::string err;
    ASSERT_TRUE(DecompressR2004(in.data(), in.size(), out.data(), out.size(), err)) << err;
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcdeabcd");
}

TEST(DwgLz77, HostileStreamsFailWithoutWritingOutside) {
    std::string err;
    std::vector<uint8_t> out(4, 0xAA);
    // A back reference before the start of the output.
    std::vector<uint8_t> before = {0x01, 'a', 'b', 'c', 'd', 0xF0, 0xFF, 0x11};
    EXPECT_FALSE(DecompressR2004(before.data(), before.size(), out.data(), out.size(), err));
    // A literal run longer than the room left.
    std::vector<uint8_t> longRun = {0x0E, 'a', 'b'};
    EXPECT_FALSE(DecompressR2004(longRun.data(), longRun.size(), out.data(), out.size(), err));
    EXPECT_FALSE(err.empty());
    // A stream that just stops.
    std::vector<uint8_t> cut = {0x00};
    EXPECT_FALSE(DecompressR2004(cut.data(), cut.size(), out.data(), out.size(), err));
}

TEST(DwgText, CodePagesAndUtf16BecomeUtf8) {
    // 30 is the Western code page: 0x80 is the euro sign there.
    EXPECT_EQ(CodePageToUtf8("A\x80", 30), "A\xE2\x82\xAC");
    // 39 is simplified Chinese (GBK): two bytes per character.
    EXPECT_EQ(CodePageToUtf8("\xD6\xD0\xCE\xC4", 39), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(CodePageToUtf8("plain", 39), "plain");
    // 25 is Korean, read as code page 949 like the DXF reader reads KSC5601: the
    // first syllable is one EUC-KR lacks.
    EXPECT_EQ(CodePageToUtf8("\x8C\x63\xB9\xE6", 25), "\xEB\x98\xA0\xEB\xB0\xA9");
    EXPECT_STREQ(CodePageName(25), "KSC5601");
    const uint8_t pair[] = {0x3D, 0xD8, 0x00, 0xDE, 0x41, 0x00}; // U+1F600, 'A'
    EXPECT_EQ(Utf16ToUtf8(pair, 3), "\xF0\x9F\x98\x80"
                                    "A");
    const uint8_t lone[] = {0x00, 0xD8};
    EXPECT_EQ(Utf16ToUtf8(lone, 1), "\xEF\xBF\xBD");
}

// Paragraph breaks stored as raw control characters become the \P code that
// a DXF value can carry; text without them and other codes stay as they are.
TEST(DwgText, RawMTextBreaksBecomeParagraphCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"this is a Mtext with\r\ntwo lines", "this is a Mtext with\\Ptwo lines"},
        {"one\ntwo\rthree", "one\\Ptwo\\Pthree"},
        {"blank\r\n\r\nline", "blank\\P\\Pline"},
        {"ends\r\n", "ends\\P"},
        {"kept\\Pas coded {\\C1;red}", "kept\\Pas coded {\\C1;red}"},
        {"", ""}};
    for (const auto& [in, want] : cases)
        EXPECT_EQ(cad::MTextBreaksAsCodes(in), want) << in;
}
