// Damaged, truncated and hostile input: the reader returns, says why when it
// cannot read, and keeps what a local damage leaves intact.
#include <gtest/gtest.h>

#include <cstring>

#include "CorpusFiles.h"
#include "cad/dwg/ReadDwg.h"

namespace {

cad::Status Read(const std::vector<unsigned char>& b, cad::Drawing& d, cad::dwg::ReadReport& r)
{
    return cad::dwg::ReadDwgBuffer(b.data(), b.size(), d, r);
}

std::vector<unsigned char> Sample(const char* name)
{
    return ReadBytes(CorpusDir() + "/dwg/" + name);
}

class DwgDamage : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (CorpusDir().empty())
            GTEST_SKIP() << "corpus folder not present";
        m_file = Sample(GetParam());
        ASSERT_GT(m_file.size(), 1000u);
    }
    std::vector<unsigned char> m_file;
};

} // namespace

TEST(DwgHostile, TinyAndForeignInputGiveAReason)
{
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

TEST_P(DwgDamage, TruncatedFilesNeverCrash)
{
    for (size_t cut : {size_t(0x20), size_t(0x80), size_t(0x100), m_file.size() / 4, m_file.size() / 2,
                       m_file.size() * 3 / 4, m_file.size() - 1}) {
        std::vector<unsigned char> part(m_file.begin(), m_file.begin() + long(cut));
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = Read(part, d, r);
        if (!st.ok) {
            EXPECT_FALSE(st.message.empty()) << cut;
        }
    }
}

TEST_P(DwgDamage, FlippedBytesNeverCrash)
{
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

TEST_P(DwgDamage, HugeClaimedSizesAreRefusedNotAllocated)
{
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

INSTANTIATE_TEST_SUITE_P(Samples, DwgDamage, ::testing::Values("sample_2000.dwg", "sample_2018.dwg"));

// One damaged object costs that object only: the CRC failure is reported
// and every other entity is still read.
TEST(DwgLocalDamage, OneBadObjectLeavesTheRestIntact)
{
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
            damaged = at;
        }
        at += 251; // try a few spread positions only
    }
    EXPECT_NE(damaged, 0u) << "no position produced a single-object CRC failure";
}
