// Damaged, truncated and hostile input: the reader returns, says why when it
// cannot read, and keeps what a local damage leaves intact.
#include <gtest/gtest.h>

#include <cstring>

#include "CorpusFiles.h"
#include "cad/dwg/ReadDwg.h"

namespace {

cad::Status Read(const std::vector<unsigned char>& b, cad::Drawing& d, cad::dwg::ReadReport& r) {
    return cad::dwg::ReadDwgBuffer(b.data(), b.size(), d, r);
}

std::vector<unsigned char> Sample(const char* name) {
    return ReadBytes(CorpusDir() + "/dwg/" + name);
}

class DwgDamage : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (CorpusDir().empty())
            GTEST_SKIP() << "corpus folder not present";
        m_file = Sample(GetParam());
        ASSERT_GT(m_file.size(), 1000u);
    }
    std::vector<unsigned char> m_file;
};

} // namespace

TEST(DwgHostile, TinyAndForeignInputGiveAReason) {
    const std::vector<std::vector<unsigned char>> inputs = {
        {},
        {'A', 'C'},
        {'A', 'C', '1', '0', '9', '9', 0, 0},
        {'A', 'C', '1', '0', '1', '5'},
        {'A', 'C', '1', '0', '3', '2', 0, 0, 0, 0},
    };
    for (const auto& in : inputs) {
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(in, d, r);
        EXPECT_FALSE(st.ok);
        EXPECT_FALSE(st.message.empty());
        EXPECT_EQ(st.message.find('\n'), std::string::npos);
    }
}

TEST_P(DwgDamage, TruncatedFilesNeverCrash) {
    for (size_t cut : {size_t(0x20), size_t(0x80), size_t(0x100), m_file.size() / 4,
                       m_file.size() / 2, m_file.size() * 3 / 4, m_file.size() - 1}) {
        std::vector<unsigned char> part(m_file.begin(), m_file.begin() + long(cut));
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(part, d, r);
        if (!st.ok) {
            EXPECT_FALSE(st.message.empty()) << cut;
        }
    }
}

TEST_P(DwgDamage, FlippedBytesNeverCrash) {
    // A spread of positions through headers, maps and object data.
    for (size_t pos = 0; pos < m_file.size(); pos += m_file.size() / 97 + 1) {
        std::vector<unsigned char> bad = m_file;
        bad[pos] ^= 0xFF;
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(bad, d, r);
        if (!st.ok) {
            EXPECT_FALSE(st.message.empty()) << pos;
        }
    }
}

TEST_P(DwgDamage, HugeClaimedSizesAreRefusedNotAllocated) {
    // Every 4-byte field of the first kilobyte set to a huge value in turn.
    for (size_t pos = 0; pos + 4 <= 1024 && pos + 4 <= m_file.size(); pos += 4) {
        std::vector<unsigned char> bad = m_file;
        std::memset(&bad[pos], 0x7F, 4);
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(bad, d, r);
        if (!st.ok) {
            EXPECT_FALSE(st.message.empty()) << pos;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, DwgDamage,
                         ::testing::Values("sample_2000.dwg", "sample_2018.dwg"));

// One damaged object costs that object only: the CRC failure is reported
// and every other entity is still read.
TEST(DwgLocalDamage, OneBadObjectLeavesTheRestIntact) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    std::vector<unsigned char> file = Sample("sample_2000.dwg");
    cad::Drawing good;
    cad::dwg::ReadReport goodReport;
    ASSERT_TRUE(Read(file, good, goodReport).ok);
    const size_t entities = goodReport.entities;
    ASSERT_GT(entities, 3u);

    // Find the LINE entity with the highest handle and damage its bytes
    // far inside the object (R2000 offsets are file offsets).
    size_t damaged = 0;
    for (size_t at = 0x2000; at + 64 < file.size() && damaged == 0; ++at) {
        std::vector<unsigned char> bad = file;
        for (int k = 0; k < 4; ++k)
            bad[at + size_t(k)] ^= 0x5A;
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(bad, d, r);
        if (st.ok && r.crcErrors == 1) {
            EXPECT_GE(r.entities + 1, entities);
            // The damaged object is left out, named, and the file called damaged.
            EXPECT_TRUE(r.Damaged());
            ASSERT_EQ(r.damagedLeftOut.size(), 1u);
            EXPECT_EQ(r.damagedLeftOut.begin()->second, 1u);
            damaged = at;
        }
        at += 251; // try a few spread positions only
    }
    EXPECT_NE(damaged, 0u) << "no position produced a single-object CRC failure";
}

namespace {

// Bit-level access for planting damage at an exact place.
uint32_t GetBits(const std::vector<unsigned char>& b, size_t bit, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit)
        v = (v << 1) | ((b[bit / 8] >> (7 - bit % 8)) & 1);
    return v;
}
void PutBits(std::vector<unsigned char>& b, size_t bit, int n, uint32_t v) {
    for (int i = n - 1; i >= 0; --i, ++bit) {
        unsigned char mask = static_cast<unsigned char>(0x80 >> (bit % 8));
        b[bit / 8] =
            static_cast<unsigned char>(((v >> i) & 1) ? (b[bit / 8] | mask) : (b[bit / 8] & ~mask));
    }
}

} // namespace

// An entity whose body breaks off fails its CRC: it is left out and named, never kept as
// geometry the file does not hold (a default LINE, a zero circle), and nothing else is lost.
TEST(DwgLocalDamage, BrokenEntityBodyIsLeftOutByNameNotInvented) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    std::vector<unsigned char> file = Sample("sample_2000.dwg");
    cad::Drawing good;
    cad::dwg::ReadReport goodReport;
    ASSERT_TRUE(Read(file, good, goodReport).ok);
    const cad::Entity* circle = nullptr;
    for (const auto& e : good.ModelSpace().entities)
        if (e.As<cad::Circle>())
            circle = &e;
    ASSERT_NE(circle, nullptr);

    // R2000 objects start with their size (RS) and type (BS: "01" + byte for
    // type 18), then the data size in bits (RL, little-endian bytes). Find the
    // circle by its handle right after, and shorten its data to end inside
    // the body.
    size_t at = std::string::npos;
    for (size_t p = 0x60; p + 16 < file.size(); ++p) {
        size_t bit = p * 8 + 16;
        if (GetBits(file, bit, 2) != 1 || GetBits(file, bit + 2, 8) != 18)
            continue;
        size_t hbit = bit + 10 + 32;
        uint32_t code = GetBits(file, hbit, 8);
        if ((code & 0x0F) == 1 && GetBits(file, hbit + 8, 8) == circle->handle) {
            at = p;
            break;
        }
    }
    ASSERT_NE(at, std::string::npos) << "circle object not found";
    size_t rlBit = at * 8 + 16 + 10;
    uint32_t rl = 0;
    for (int k = 0; k < 4; ++k)
        rl |= GetBits(file, rlBit + size_t(8 * k), 8) << (8 * k);
    uint32_t shorter = rl - 150; // past the common data, inside centre and radius
    for (int k = 0; k < 4; ++k)
        PutBits(file, rlBit + size_t(8 * k), 8, (shorter >> (8 * k)) & 0xFF);

    cad::Drawing d;
    cad::dwg::ReadReport r;
    ASSERT_TRUE(Read(file, d, r).ok);
    EXPECT_TRUE(r.Damaged());
    EXPECT_EQ(r.damagedLeftOut["CIRCLE"], 1u);
    EXPECT_EQ(d.ModelSpace().entities.size() + 1, good.ModelSpace().entities.size());
    size_t lines = 0, goodLines = 0;
    for (const auto& e : d.ModelSpace().entities) {
        lines += e.As<cad::Line>() != nullptr;
        EXPECT_EQ(e.As<cad::Circle>(), nullptr);
        EXPECT_NE(e.handle, circle->handle);
    }
    for (const auto& e : good.ModelSpace().entities)
        goodLines += e.As<cad::Line>() != nullptr;
    EXPECT_EQ(lines, goodLines);
}

// When nothing can be read, the reason names what broke.
TEST(DwgHostile, UnreadableFilesSayWhatBroke) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    struct Case {
        const char* file;
        size_t at, length;
        unsigned char value;
        const char* reason;
    };
    const Case cases[] = {
        {"sample_2000.dwg", 0x15, 4, 0xFF, "section locator"},     // locator count
        {"sample_2018.dwg", 0x80, 16, 0x00, "file header"},        // encrypted header
        {"example_2007.dwg", 0x80, 0x300, 0x00, "header"},         // RS-coded header
        {"sample_2000.dwg", 0, 6, '9', "unsupported DWG version"}, // magic
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bad = Sample(c.file);
        ASSERT_GT(bad.size(), c.at + c.length);
        std::memset(&bad[c.at], c.value, c.length);
        if (c.value == '9')
            std::memcpy(&bad[0], "AC1099", 6);
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(bad, d, r);
        EXPECT_FALSE(st.ok) << c.file;
        EXPECT_NE(st.message.find(c.reason), std::string::npos) << c.file << ": " << st.message;
    }
}
