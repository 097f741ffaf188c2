// MULTILEADER written from its DXF groups: the corpus drawings that hold multileaders,
// written as DWG of every version that has the kind, come back through our reader with
// the source's groups; the independent readers find nothing wrong and count them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "CorpusFiles.h"
#include "IndependentReaders.h"
#include "cad/Color.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "WrittenDwg.h"

namespace fs = std::filesystem;

namespace {

const cad::Version kVersions[] = {cad::Version::AC1015, cad::Version::AC1018, cad::Version::AC1021,
                                  cad::Version::AC1024, cad::Version::AC1027, cad::Version::AC1032};

// The groups only some versions store: the entity's version (270), attachments (271 272
// 273), 2013's flag (295) and the arrowheads before 2010 (94 345). Outside the drawing's own
// version they are compared nowhere.
bool VersionBound(int code, int depth) {
    static const std::set<int> entity = {270, 271, 272, 273, 295, 94, 345};
    if (depth == 0)
        return entity.count(code) > 0;
    return depth < 3 && (code == 272 || code == 273 || code == 271);
}
// A leader line's own properties (2010 on): a DXF lists those that override, our reader
// all of them once one does; they are compared apart.
bool LineProperty(int code, int depth) {
    static const std::set<int> line = {170, 92, 340, 171, 40, 341, 93};
    return depth == 3 && line.count(code) > 0;
}

struct MLeader {
    cad::Tags groups;         // in order
    cad::Tags lineProperties; // of all its lines, in order
};

// The multileaders of every block by handle: their groups from the AcDbMLeader marker on,
// without the version-bound ones unless `all`; the style a file does not hold as null.
std::map<uint64_t, MLeader> MLeaders(const cad::Drawing& d, bool all, bool styleWritten = true) {
    std::map<uint64_t, MLeader> out;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities) {
            const auto* u = std::get_if<cad::UnknownEntity>(&e.data);
            if (!u || u->dxfName != "MULTILEADER")
                continue;
            MLeader& m = out[e.handle];
            int depth = 0;
            bool in = false;
            for (const cad::Tag& g : u->tags) {
                if (g.code == 100) {
                    in = g.value == "AcDbMLeader";
                    continue;
                }
                const bool closes = g.value == "}";
                depth -= closes;
                if (in && LineProperty(g.code, depth))
                    m.lineProperties.push_back(g);
                else if (in && !styleWritten && depth == 0 && g.code == 340)
                    m.groups.push_back(cad::Tag(340, "0"));
                else if (in && (all || !VersionBound(g.code, depth)))
                    m.groups.push_back(g);
                depth += !g.value.empty() && g.value.back() == '{';
            }
        }
    return out;
}

// Equal values, reals within 1e-9; before 2004 a true colour is kept as its nearest index.
bool Same(const cad::Tag& a, const cad::Tag& b, cad::Version v) {
    if (a.code != b.code)
        return false;
    if (a.value == b.value)
        return true;
    const double x = a.AsDouble(), y = b.AsDouble();
    const uint32_t word = uint32_t(a.AsInt());
    if (v < cad::Version::AC1018 && (word >> 24) == 0xC2)
        return uint32_t(b.AsInt()) == (0xC3000000u | uint32_t(cad::NearestAci(word & 0xFFFFFF)));
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

std::string Show(const cad::Tags& t, size_t at) {
    std::string s;
    for (size_t i = at < 3 ? 0 : at - 3; i < std::min(t.size(), at + 4); ++i)
        s += std::to_string(t[i].code) + "=" + t[i].value + " ";
    return s;
}

void ExpectSameGroups(const std::map<uint64_t, MLeader>& want,
                      const std::map<uint64_t, MLeader>& got, cad::Version v) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [handle, source] : want) {
        SCOPED_TRACE("handle " + std::to_string(handle));
        auto it = got.find(handle);
        ASSERT_NE(it, got.end());
        const cad::Tags &tags = source.groups, &back = it->second.groups;
        size_t i = 0;
        while (i < tags.size() && i < back.size() && Same(tags[i], back[i], v))
            ++i;
        EXPECT_TRUE(i == tags.size() && i == back.size())
            << "differ at group " << i << ": source " << Show(tags, i) << "| back "
            << Show(back, i);
        // Every line property the source lists comes back, in order, from 2010 on.
        if (v < cad::Version::AC1024)
            continue;
        size_t at = 0;
        for (const cad::Tag& p : source.lineProperties) {
            const cad::Tags& b = it->second.lineProperties;
            while (at < b.size() && !Same(p, b[at], v))
                ++at;
            EXPECT_LT(at, b.size()) << p.code << "=" << p.value << " not read back";
        }
    }
}

// One version a test, to keep each well under a minute with the independent readers.
class DwgMLeaderWrite : public testing::TestWithParam<cad::Version> {};

TEST_P(DwgMLeaderWrite, CorpusMultileadersComeBack) {
    const cad::Version v = GetParam();
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found";
    const bool dwg2dxf = HaveDwg2Dxf();
    if (!dwg2dxf)
        std::printf("dwg2dxf not present: dwgread and ezdxf do not check the written files\n");
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_mleader_write";
    fs::create_directories(dir);
    int drawings = 0;
    for (const auto& entry : fs::directory_iterator(CorpusDir() + "/dxf")) {
        cad::Drawing d;
        if (!cad::ReadDrawingFile(entry.path().string(), d).ok)
            continue;
        const auto all = MLeaders(d, true), common = MLeaders(d, false);
        if (all.empty())
            continue;
        ++drawings;
        {
            const std::string label =
                entry.path().stem().string() + " as " + std::string(cad::VersionName(v));
            SCOPED_TRACE(label);
            WrittenDwg out;
            ASSERT_TRUE(WriteAndReadBack(d, v, out));
            auto& [bytes, note, back, report] = out;
            EXPECT_EQ(note.written["MULTILEADER"], all.size());
            for (const auto& [kind, n] : note.leftOut)
                EXPECT_EQ(kind.find("MULTILEADER"), std::string::npos) << kind;
            // Before 2010 a drawing without the application that announces a style's form
            // cannot hold the style (named): its multileaders refer to none.
            const bool styleWritten = !note.leftOut.count("objects MLEADERSTYLE");
            EXPECT_TRUE(styleWritten || v < cad::Version::AC1024);
            const auto want =
                styleWritten ? (v == d.version ? all : common) : MLeaders(d, v == d.version, false);
            ExpectSameGroups(want, MLeaders(back, v == d.version), v);
            if (!dwg2dxf)
                continue;
            const std::string dwg = (dir / (label + ".dwg")).string();
            std::ofstream(dwg, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            EXPECT_EQ(DwgreadFaults(dwg, v), "");
            const ReaderCounts theirs = Dwg2DxfEzdxfCounts(dwg, dir.string());
            if (!theirs.available)
                continue;
            EXPECT_TRUE(theirs.ok) << theirs.why;
            EXPECT_EQ(theirs.counts.count("MULTILEADER") ? theirs.counts.at("MULTILEADER") : 0,
                      long(all.size()));
        }
    }
    EXPECT_GT(drawings, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryVersionFrom2000, DwgMLeaderWrite, testing::ValuesIn(kVersions),
                         [](const testing::TestParamInfo<cad::Version>& i) {
                             return std::string(cad::VersionName(i.param));
                         });

} // namespace
