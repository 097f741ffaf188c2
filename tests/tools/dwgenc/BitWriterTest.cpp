// Every bit code written and read back by BitReader, at every bit offset; the exact
// encodings of the format description's worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../src/TextCodec.h"
#include "BitReader.h"
#include "BitWriter.h"
#include "Checksums.h"

using namespace cad::dwg;

namespace {

std::string BitString(const BitWriter& w) {
    std::string s;
    for (size_t i = 0; i < w.bitPos(); ++i)
        s += (w.bytes()[i >> 3] & (0x80 >> (i & 7))) ? '1' : '0';
    return s;
}

// One value written, then read back and compared.
struct Code {
    const char* name;
    std::function<void(BitWriter&)> write;
    std::function<void(BitReader&)> check;
};

std::vector<Code> Codes() {
    std::vector<Code> c;
    for (int v : {0, 1, 255, 256, 257, -1, -32768, 32767})
        c.push_back({"BS", [v](BitWriter& w) { w.WriteBS(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.BS(), int16_t(v)); }});
    for (int32_t v : {0, 1, 255, 256, -1, std::numeric_limits<int32_t>::min()})
        c.push_back({"BL", [v](BitWriter& w) { w.WriteBL(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.BL(), v); }});
    for (uint64_t v : {uint64_t(0), uint64_t(1), uint64_t(0x1234567890ABCDull)})
        c.push_back({"BLL", [v](BitWriter& w) { w.WriteBLL(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.BLL(), v); }});
    for (double v : {0.0, -0.0, 1.0, -1.0, 3.14159, 1e300, std::nan("")})
        c.push_back({"BD", [v](BitWriter& w) { w.WriteBD(v); },
                     [v](BitReader& r) {
                         double got = r.BD();
                         EXPECT_EQ(std::memcmp(&got, &v, 8), 0) << v;
                     }});
    const std::pair<double, double> dd[] = {
        {1.0, 1.0}, {1.0000001, 1.0}, {5.0, 1.0}, {-123456.789, 1.0}, {2.0, 0.0}};
    for (auto [v, def] : dd)
        c.push_back({"DD", [v, def](BitWriter& w) { w.WriteDD(v, def); },
                     [v, def](BitReader& r) { EXPECT_EQ(r.DD(def), v); }});
    for (double v : {0.0, 2.5})
        c.push_back({"BT", [v](BitWriter& w) { w.WriteBT(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.BT(), v); }});
    for (Point3 p : {Point3{0, 0, 1}, Point3{0, 0, -1}, Point3{0.6, 0.8, 0}})
        c.push_back({"BE", [p](BitWriter& w) { w.WriteBE(p); },
                     [p](BitReader& r) {
                         Point3 q = r.BE();
                         EXPECT_EQ(q.x, p.x);
                         EXPECT_EQ(q.y, p.y);
                         EXPECT_EQ(q.z, p.z);
                     }});
    for (uint8_t v : {0, 2, 6, 7})
        c.push_back({"B3", [v](BitWriter& w) { w.WriteB3(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.B3(), v); }});
    c.push_back({"RC RS RL RLL RD",
                 [](BitWriter& w) {
                     w.WriteRC(0xA5);
                     w.WriteRS(-2);
                     w.WriteRL(0xDEADBEEF);
                     w.WriteRLL(0x0123456789ABCDEFull);
                     w.WriteRD(-0.125);
                 },
                 [](BitReader& r) {
                     EXPECT_EQ(r.RC(), 0xA5);
                     EXPECT_EQ(r.RS(), -2);
                     EXPECT_EQ(uint32_t(r.RL()), 0xDEADBEEFu);
                     EXPECT_EQ(r.RLL(), 0x0123456789ABCDEFull);
                     EXPECT_EQ(r.RD(), -0.125);
                 }});
    for (int64_t v : {int64_t(0), int64_t(63), int64_t(64), int64_t(-64), int64_t(-1413),
                      int64_t(1) << 50, -(int64_t(1) << 50)})
        c.push_back({"MC", [v](BitWriter& w) { w.WriteMC(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.MC(), v); }});
    for (uint64_t v : {uint64_t(0), uint64_t(127), uint64_t(128), ~uint64_t(0) >> 1})
        c.push_back({"UMC", [v](BitWriter& w) { w.WriteUMC(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.UMC(), v); }});
    for (uint32_t v : {0u, 0x7FFFu, 0x8000u, 4650033u, 0x3FFFFFFFu})
        c.push_back({"MS", [v](BitWriter& w) { w.WriteMS(v); },
                     [v](BitReader& r) { EXPECT_EQ(r.MS(), v); }});
    for (HandleRef h : {HandleRef{5, 0}, HandleRef{4, 0x1F}, HandleRef{3, 0x1234567890ull},
                        HandleRef{2, ~uint64_t(0)}})
        c.push_back({"H", [h](BitWriter& w) { w.WriteH(h); },
                     [h](BitReader& r) {
                         HandleRef g = r.H();
                         EXPECT_EQ(g.code, h.code);
                         EXPECT_EQ(g.value, h.value);
                     }});
    for (const char* s : {"", "Layer 0",
                          "Gr\xC3\xB6\xC3\x9F"
                          "e \xE2\x82\xAC"})
        c.push_back({"T8", [s](BitWriter& w) { w.WriteT8(s); },
                     [s](BitReader& r) { EXPECT_EQ(r.T8(), s); }});
    for (const char* s : {"", "abc", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"})
        c.push_back({"TU", [s](BitWriter& w) { w.WriteTU(s); },
                     [s](BitReader& r) { EXPECT_EQ(r.TU(), s); }});
    return c;
}

} // namespace

TEST(DwgBitWriter, EveryCodeReadsBackAtEveryBitOffset) {
    cad::TextEncoder cp1252("ANSI_1252");
    for (const Code& code : Codes()) {
        for (int offset = 0; offset < 8; ++offset) {
            BitWriter w(Version::R2000);
            w.setTextEncoder(&cp1252);
            w.WriteBits(0x55, offset);
            code.write(w);
            w.WriteRC(0x5A); // what follows must start right after
            std::vector<uint8_t> b = w.bytes();
            BitReader r(b.data(), b.size(), Version::R2000);
            r.SkipBits(size_t(offset));
            SCOPED_TRACE(std::string(code.name) + " at bit " + std::to_string(offset));
            code.check(r);
            EXPECT_EQ(r.RC(), 0x5A);
            EXPECT_EQ(r.bitPos(), w.bitPos());
        }
    }
}

TEST(DwgBitWriter, WorkedExamplesOfTheFormatDescription) {
    BitWriter w(Version::R2000);
    for (int v : {257, 0, 256, 15, 0})
        w.WriteBS(v);
    EXPECT_EQ(BitString(w), "0000000001000000011011010000111110");
    w.Clear();
    for (int v : {257, 0, 15, 0})
        w.WriteBL(v);
    EXPECT_EQ(BitString(w), "000000000100000001000000000000000010010000111110");

    const std::pair<int64_t, std::vector<uint8_t>> mc[] = {
        {4610, {0x82, 0x24}}, {112823273, {0xE9, 0x97, 0xE6, 0x35}}, {-1413, {0x85, 0x4B}}};
    for (const auto& [v, bytes] : mc) {
        BitWriter m;
        m.WriteMC(v);
        EXPECT_EQ(m.bytes(), bytes) << v;
    }
    BitWriter ms;
    ms.WriteMS(4650033);
    EXPECT_EQ(ms.bytes(), (std::vector<uint8_t>{0x31, 0xF4, 0x8D, 0x00}));
    BitWriter h;
    h.WriteH(5, 0x5E7);
    EXPECT_EQ(h.bytes(), (std::vector<uint8_t>{0x52, 0x05, 0xE7}));
}

TEST(DwgBitWriter, VersionDependentCodes) {
    struct Case {
        Version v;
        int type;
        size_t bits;
    };
    // Object types: a bit short up to 2007, then a bit pair and one or two bytes.
    const Case cases[] = {{Version::R2000, 19, 10},    {Version::R2007, 500, 18},
                          {Version::R2010, 19, 10},    {Version::R2010, 0x1F2, 10},
                          {Version::R2018, 500, 10},   {Version::R2018, 0x2F0, 18},
                          {Version::R2018, 0x5000, 18}};
    for (const Case& c : cases) {
        BitWriter w(c.v);
        w.WriteOT(c.type);
        EXPECT_EQ(w.bitPos(), c.bits) << c.type;
        std::vector<uint8_t> b = w.bytes();
        BitReader r(b.data(), b.size(), c.v);
        EXPECT_EQ(r.OT(), c.type);
    }
    // R13/R14 have no short forms of thickness and extrusion.
    BitWriter r13(Version::R13);
    r13.WriteBT(0.0);
    r13.WriteBE(Point3{0, 0, 1});
    EXPECT_EQ(r13.bitPos(), 2u + 6u);
}

TEST(DwgBitWriter, ColoursOfRecordsAndEntities) {
    std::vector<Color> colours(5);
    colours[0].index = 256;
    colours[1].index = 0;
    colours[2].index = 5;
    colours[3].index = 7;
    colours[3].rgb = 0x102030;
    colours[4].index = 1;
    colours[4].rgb = 0xFF0000;
    colours[4].name = "RAL CLASSIC$RAL 3020";
    for (Version v : {Version::R2000, Version::R2004, Version::R2010, Version::R2018}) {
        for (const Color& c : colours) {
            BitWriter w(v), strings(v);
            w.WriteCMC(c, v >= Version::R2007 ? &strings : nullptr);
            w.WriteENC(Color{c.index, c.rgb, v >= Version::R2004 ? 0x030000CC : -1, "", false});
            std::vector<uint8_t> b = w.bytes(), s = strings.bytes();
            BitReader r(b.data(), b.size(), v), rs(s.data(), s.size(), v);
            Color cmc = r.CMC(v >= Version::R2007 ? &rs : nullptr);
            Color enc = r.ENC();
            SCOPED_TRACE(std::string(VersionName(v)) + " colour " + std::to_string(c.index));
            EXPECT_EQ(cmc.index, c.index);
            if (v >= Version::R2004) {
                EXPECT_EQ(cmc.rgb, c.rgb);
                EXPECT_EQ(cmc.name, c.name);
                EXPECT_EQ(enc.rgb, c.rgb);
                EXPECT_EQ(enc.transparency, 0x030000CC);
            }
            EXPECT_EQ(enc.index, c.index);
            EXPECT_EQ(r.bitPos(), w.bitPos());
        }
    }
}

TEST(DwgBitWriter, StreamsJoinBitExactlyAndSizesArePatched) {
    BitWriter a, b;
    a.WriteBits(0b101, 3);
    size_t sizeAt = a.bitPos();
    a.WriteRL(0);
    b.WriteBD(2.5);
    b.WriteB(true);
    a.Append(b);
    a.PatchRL(sizeAt, uint32_t(b.bitPos()));
    std::vector<uint8_t> bytes = a.bytes();
    BitReader r(bytes.data(), bytes.size(), Version::R2000);
    EXPECT_EQ(r.Bits(3), 0b101u);
    EXPECT_EQ(uint32_t(r.RL()), b.bitPos());
    EXPECT_EQ(r.BD(), 2.5);
    EXPECT_TRUE(r.B());
    EXPECT_EQ(a.bitPos(), 3 + 32 + b.bitPos());
}

TEST(DwgBitWriter, LongStreamsJoinAndPatchAtEveryBitOffset) {
    // Longer than the bytes moved at once, with a ragged end, after every partial byte.
    BitWriter b;
    for (int i = 0; i < 23; ++i)
        b.WriteRC(uint8_t(0x5A ^ (i * 37)));
    b.WriteBits(0b10110, 5);
    for (int off = 0; off < 8; ++off) {
        SCOPED_TRACE(off);
        BitWriter a;
        a.WriteBits(0xFF, off);
        a.Append(b);
        EXPECT_EQ(BitString(a), std::string(size_t(off), '1') + BitString(b));
        // An RL patched over the ones leaves every bit around it as it was.
        BitWriter p;
        p.WriteBits(~uint64_t(0), off);
        const size_t at = p.bitPos();
        p.WriteRL(0xFFFFFFFFu);
        p.WriteBits(~uint64_t(0), 7);
        p.PatchRL(at, 0x12345678u);
        std::string want = std::string(size_t(off), '1');
        for (uint32_t byte : {0x78u, 0x56u, 0x34u, 0x12u})
            for (int k = 7; k >= 0; --k)
                want += (byte >> k) & 1 ? '1' : '0';
        EXPECT_EQ(BitString(p), want + "1111111");
    }
}

TEST(DwgChecksums, Crc16AgreesWithItsBitwiseDefinition) {
    // Bit by bit, the reflected polynomial 0xA001: every length around the bytes taken at
    // once, every seed the files use.
    auto bitwise = [](uint16_t c, const uint8_t* p, size_t n) {
        while (n-- > 0) {
            c = uint16_t(c ^ *p++);
            for (int k = 0; k < 8; ++k)
                c = uint16_t((c & 1) ? (c >> 1) ^ 0xA001 : c >> 1);
        }
        return c;
    };
    std::vector<uint8_t> data(41);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 151 + 7);
    for (uint16_t seed : {0x0000, 0xC0C1, 0xFFFF})
        for (size_t n = 0; n <= data.size(); ++n)
            EXPECT_EQ(Crc16(seed, data.data(), n), bitwise(seed, data.data(), n))
                << "seed " << seed << ", " << n << " bytes";
}

TEST(DwgBitWriter, CrcCoversTheGivenBytesAndFollowsThemAligned) {
    BitWriter w;
    w.WriteRC(0xAA);
    w.WriteBytes("123456789", 9);
    w.WriteB(true); // the CRC starts at the next byte
    w.WriteCrc16(0, 1);
    ASSERT_EQ(w.bytes().size(), 1u + 9u + 1u + 2u);
    std::vector<uint8_t> b = w.bytes();
    uint16_t crc = uint16_t(b[11] | (b[12] << 8));
    EXPECT_EQ(crc, Crc16(0, b.data() + 1, 10));
    EXPECT_EQ(Crc16(0, b.data() + 1, 9), 0xBB3Du); // the checksum's known value
}

TEST(DwgBitWriter, TextsOutsideTheCodePageAreEscapedNotLost) {
    cad::TextEncoder cp1252("ANSI_1252");
    BitWriter w;
    w.setTextEncoder(&cp1252);
    w.WriteT8("\xE4\xB8\xAD"); // U+4E2D is not in the Western code page
    std::vector<uint8_t> b = w.bytes();
    BitReader r(b.data(), b.size(), Version::R2000);
    EXPECT_EQ(r.T8(), "\\U+4E2D");
}
