// ACAD_PROXY_ENTITY through the writers: DXF -> DWG -> DXF keeps graphics, data and
// ids byte for byte; the DWG we write is drawn by the independent readers too.
#include "IndependentReaders.h"
#include "ProxyFixture.h"
#include <TempDir.h>
#include <algorithm>
#include <cad/DxfReader.h>
#include <cad/DxfWriter.h>
#include <cad/ReadDrawing.h>
#include <cad/dwg/ReadDwg.h>
#include <cad/dwg/WriteDwg.h>
#include <cad/proxy/ProxyGraphics.h>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using cad::proxy::ProxyEntity;

const std::string kTools = QUILLON_SOURCE_DIR "/../shared/tools/libredwg";
const std::string kPython = "/usr/bin/python3";

std::vector<std::uint8_t> Hex(const std::string& h) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(std::uint8_t(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// ezdxf's view of a DXF: per proxy (`every`: per entity with graphics), the entities it
// draws from the graphics (-1: records that do not chain up) and the graphics bytes.
struct EzdxfProxy {
    std::string kind;
    long drawn = 0;
    std::vector<std::uint8_t> graphics;
};
bool EzdxfProxies(const std::string& dxf, std::vector<EzdxfProxy>& out, bool every = false) {
    const std::string cmd = "timeout 60 " + kPython + " " PROXY_FIXTURE_DIR "/ezdxf_proxy.py " +
                            (every ? "--all '" : "'") + dxf + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[1 << 16];
    std::string all;
    while (std::size_t n = fread(buf, 1, sizeof buf, p))
        all.append(buf, n);
    const int rc = pclose(p);
    std::istringstream in(all);
    std::string hex;
    EzdxfProxy e;
    while (in >> e.kind >> e.drawn >> hex) {
        e.graphics = hex == "-" ? std::vector<std::uint8_t>{} : Hex(hex);
        out.push_back(e);
    }
    return rc == 0;
}

bool HaveEzdxf() {
    return fs::exists(kPython) &&
           std::system((kPython + " -c 'import ezdxf' 2>/dev/null").c_str()) == 0;
}

void ExpectSameProxy(const ProxyEntity& a, const ProxyEntity& b) {
    EXPECT_EQ(a.graphics, b.graphics);
    EXPECT_EQ(a.dataBits, b.dataBits);
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.appClassId, b.appClassId);
    EXPECT_EQ(a.drawingFormat, b.drawingFormat);
    ASSERT_EQ(a.ids.size(), b.ids.size());
    for (std::size_t i = 0; i < a.ids.size(); ++i)
        EXPECT_EQ(a.ids[i].code, b.ids[i].code) << i;
}

TEST(ProxyRoundTrip, FixtureIsReadAsTheEzdxfPeerReadsIt) {
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDxf(proxytest::FixturePath(), d).ok);
    const cad::Entity* e = proxytest::FindProxy(d);
    ASSERT_NE(e, nullptr);
    const ProxyEntity p = proxytest::ProxyOf(*e);
    EXPECT_EQ(p.appClassId, 500);
    EXPECT_EQ(p.dataBits, 37u);
    EXPECT_EQ(p.ids.size(), 2u);
    const auto g = cad::proxy::DecodeGraphics(p.graphics, d.codepage);
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: no peer to compare with";
    std::vector<EzdxfProxy> peer;
    ASSERT_TRUE(EzdxfProxies(proxytest::FixturePath(), peer));
    ASSERT_EQ(peer.size(), 1u);
    EXPECT_EQ(peer[0].graphics, p.graphics);
    EXPECT_EQ(long(proxytest::Drawn(g)), peer[0].drawn);
}

// The graphics the writing program stored with entities (the corpus's multileaders),
// as the independent reader hands them on: decoded whole, and into as many primitives
// as the peer draws (records of types neither knows, 51 among them, are skipped by both).
TEST(ProxyRoundTrip, CorpusGraphicsDecodeAsThePeerDecodesThem) {
    const fs::path dir = QUILLON_CORPUS_DIR "/dwg";
    if (!fs::exists(dir))
        GTEST_SKIP() << "no corpus at " << dir;
    if (!fs::exists(kTools + "/dwg2dxf") || !HaveEzdxf())
        GTEST_SKIP() << "dwg2dxf or ezdxf for /usr/bin/python3 is absent: no peer to compare with";
    std::size_t seen = 0;
    for (const auto& f : fs::directory_iterator(dir)) {
        if (f.path().extension() != ".dwg")
            continue;
        SCOPED_TRACE(f.path().filename().string());
        test_support::TempDir tmp;
        const std::string theirs = tmp / "theirs.dxf";
        const std::string cmd = "timeout 60 " + kTools + "/dwg2dxf -y -o '" + theirs + "' '" +
                                f.path().string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 || !fs::exists(theirs))
            continue;
        std::vector<EzdxfProxy> peer;
        if (!EzdxfProxies(theirs, peer, true))
            continue;
        for (const EzdxfProxy& p : peer) {
            if (p.drawn < 0)
                continue; // records that do not chain up: not for the peer
            const auto g = cad::proxy::DecodeGraphics(p.graphics, "ANSI_1252");
            EXPECT_FALSE(g.Damaged()) << g.problems.front();
            EXPECT_EQ(long(g.primitives.size()), p.drawn) << p.kind;
            ++seen;
        }
    }
    if (seen == 0)
        GTEST_SKIP() << "no corpus drawing carries entity graphics";
}

class ProxyThroughDwg : public ::testing::TestWithParam<cad::Version> {};

TEST_P(ProxyThroughDwg, DxfToDwgToDxfKeepsGraphicsDataAndIds) {
    if (!cad::dwg::CanWriteDwg(GetParam()))
        GTEST_SKIP() << "the DWG writer does not write " << cad::VersionName(GetParam());
    cad::Drawing src;
    ASSERT_TRUE(cad::ReadDxf(proxytest::FixturePath(), src).ok);
    const ProxyEntity want = proxytest::ProxyOf(*proxytest::FindProxy(src));
    test_support::TempDir tmp;
    const std::string dwg = tmp / "proxy.dwg";
    cad::dwg::WriteNote note;
    ASSERT_TRUE(cad::dwg::WriteDwg(src, GetParam(), dwg, note).ok);
    if (GetParam() < cad::Version::AC1015) {
        // Not described for R13/R14: what its graphics draw goes instead, and is said so.
        EXPECT_EQ(note.converted.count("ACAD_PROXY_ENTITY (exploded)"), 1u);
        EXPECT_EQ(note.leftOut.count("ACAD_PROXY_ENTITY (R13/R14)"), 0u);
        return;
    }

    cad::Drawing back;
    cad::dwg::ReadReport report;
    ASSERT_TRUE(cad::dwg::ReadDwg(dwg, back, report).ok);
    EXPECT_FALSE(report.Damaged());
    const cad::Entity* e = proxytest::FindProxy(back);
    ASSERT_NE(e, nullptr) << "the proxy did not come back from the DWG";
    ExpectSameProxy(want, proxytest::ProxyOf(*e));

    const std::string dxf = tmp / "proxy.dxf";
    cad::DxfWriteOptions opt;
    opt.version = cad::Version::AC1015;
    ASSERT_TRUE(cad::WriteDxf(back, dxf, opt).ok);
    cad::Drawing again;
    ASSERT_TRUE(cad::ReadDxf(dxf, again).ok);
    ASSERT_NE(proxytest::FindProxy(again), nullptr);
    ExpectSameProxy(want, proxytest::ProxyOf(*proxytest::FindProxy(again)));

    // The independent reader takes our DWG without complaint and finds the graphics.
    const ReaderVerdict v = Dwgread(dwg);
    if (!v.available)
        GTEST_SKIP() << "dwgread is absent (" << kTools << "): no independent check";
    // dwgread takes the graphics' byte count for the size of the proxy's own data, says
    // so and flags its verdict with invalid values (0x40); everything else it says counts.
    const std::string quirk = "Invalid proxy_data size " + std::to_string(want.graphics.size());
    const bool quirkMet = std::ranges::any_of(
        v.problems, [&](const std::string& p) { return p.find(quirk) != std::string::npos; });
    for (const std::string& problem : v.problems)
        if (problem.find(quirk) == std::string::npos &&
            !(quirkMet && problem.find("SUCCESS 0x40") != std::string::npos))
            ADD_FAILURE() << "dwgread: " << problem;
    if (!HaveEzdxf())
        GTEST_SKIP() << "ezdxf for /usr/bin/python3 is not installed: dwg2dxf output not read";
    const std::string theirs = tmp / "theirs.dxf";
    const std::string cmd =
        "timeout 60 " + kTools + "/dwg2dxf -y -o '" + theirs + "' '" + dwg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<EzdxfProxy> peer;
    ASSERT_TRUE(EzdxfProxies(theirs, peer));
    ASSERT_EQ(peer.size(), 1u);
    EXPECT_EQ(peer[0].graphics, want.graphics);
    EXPECT_EQ(peer[0].drawn, 18);
}

INSTANTIATE_TEST_SUITE_P(Versions, ProxyThroughDwg,
                         ::testing::Values(cad::Version::AC1014, cad::Version::AC1015,
                                           cad::Version::AC1018, cad::Version::AC1021,
                                           cad::Version::AC1024, cad::Version::AC1027,
                                           cad::Version::AC1032),
                         [](const auto& info) {
                             return std::string(cad::VersionName(info.param));
                         });

} // namespace
