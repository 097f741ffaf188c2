// Entity kinds the model keeps as DXF groups, written as DWG of every version that holds
// them: our reader gives the source's groups back, dwgread finds no fault of ours, and
// dwg2dxf (an independent decoder) gives every group of the source with its value.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "CorpusFiles.h"
#include "IndependentReaders.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "WrittenDwg.h"
#include "SameValue.h"

namespace fs = std::filesystem;

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

struct Kind {
    const char* name;
    const char* subclass;
    std::vector<const char*> sources; // corpus DXF drawings that hold it
    // Groups whose form depends on the version (a colour: compared by ColourWord).
    std::set<int> versionForm;
    // Groups dwg2dxf does not give back as the source has them (its own defaults).
    std::set<int> notByDwg2Dxf;
    // Groups at the end dwg2dxf does not give (a MESH's count of property overrides).
    size_t lastNotByDwg2Dxf = 0;
};

const Kind kKinds[] = {
    {"LIGHT", "AcDbLight", {"example_2000", "example_2018"}, {63, 421}, {}},
    {"MESH",
     "AcDbSubDMesh",
     {"sample_AC1015_binary", "sample_AC1021_ascii", "sample_AC1032_binary"},
     {},
     {},
     1},
    {"PDFUNDERLAY",
     "AcDbUnderlayReference",
     {"sample_AC1015_binary", "sample_AC1021_ascii", "sample_AC1032_binary"},
     {},
     {}},
};

const cad::Version kVersions[] = {cad::Version::AC1015, cad::Version::AC1018, cad::Version::AC1021,
                                  cad::Version::AC1024, cad::Version::AC1027, cad::Version::AC1032};

// The groups of a subclass, without handles to what may not be written.
Groups Own(const cad::Tags& tags, const char* subclass) {
    Groups g;
    bool in = false;
    for (const cad::Tag& t : tags) {
        if (t.code == 100)
            in = t.value == subclass;
        else if (in && t.code < 1000)
            g.emplace_back(t.code, t.value);
    }
    return g;
}

// The colour as one word (high byte the method) from either form a DXF gives it: 63 and
// 421 from 2007, otherwise a 90 after the first; the groups that gave it are taken out.
long long ColourWord(Groups& g) {
    long long word = 0xC0000000LL;
    int nineties = 0;
    for (auto it = g.begin(); it != g.end();) {
        if (it->first == 63) {
            const long long i = std::atoll(it->second.c_str());
            word = i == 0 ? 0xC1000000LL : i >= 256 ? 0xC0000000LL : 0xC3000000LL | i;
        } else if (it->first == 421) {
            word = 0xC2000000LL | (std::atoll(it->second.c_str()) & 0xFFFFFF);
        } else if (it->first == 90 && ++nineties == 2) {
            word = uint32_t(std::atoll(it->second.c_str()));
        } else {
            ++it;
            continue;
        }
        it = g.erase(it);
    }
    return word;
}

std::map<uint64_t, Groups> OfKind(const cad::Drawing& d, const Kind& k) {
    std::map<uint64_t, Groups> out;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            if (const auto* u = e.As<cad::UnknownEntity>(); u && u->dxfName == k.name)
                out[e.handle] = Own(u->tags, k.subclass);
    return out;
}

// The entities of the kind in an ASCII DXF text, by handle.
std::map<uint64_t, Groups> OfKind(const std::string& text, const Kind& k) {
    std::map<uint64_t, Groups> out;
    std::istringstream in(text);
    std::string code, value;
    bool inKind = false, inSub = false;
    uint64_t handle = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        value.erase(0, value.find_first_not_of(' ') == std::string::npos
                           ? 0
                           : value.find_first_not_of(' '));
        const int c = std::atoi(code.c_str());
        if (c == 0) {
            inKind = value == k.name;
            inSub = false;
            handle = 0;
        } else if (inKind && c == 5 && !handle) {
            handle = std::stoull(value, nullptr, 16);
        } else if (inKind && c == 100) {
            inSub = value == k.subclass;
        } else if (inKind && inSub && c < 1000) {
            out[handle].emplace_back(c, value);
        }
    }
    return out;
}

// Where `got` first parts from `want`, or empty.
std::string Differs(const Groups& want, const Groups& got) {
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        if (i >= got.size())
            return "ends before group " + std::to_string(want[i].first);
        if (i >= want.size())
            return "has more, from group " + std::to_string(got[i].first);
        if (want[i].first != got[i].first || !SameValue(want[i].second, got[i].second))
            return "group #" + std::to_string(i) + ": source " + std::to_string(want[i].first) +
                   "=" + want[i].second + ", back " + std::to_string(got[i].first) + "=" +
                   got[i].second;
    }
    return {};
}

std::string Text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class DwgEntityGroupsWrite : public testing::TestWithParam<cad::Version> {};

TEST_P(DwgEntityGroupsWrite, CorpusKindsComeBack) {
    const cad::Version v = GetParam();
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found";
    const bool dwg2dxf = HaveDwg2Dxf();
    if (!dwg2dxf)
        std::printf("dwg2dxf not present: only our reader checks the written entities\n");
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_entity_groups";
    fs::create_directories(dir);
    for (const Kind& k : kKinds)
        for (const char* source : k.sources) {
            const std::string label =
                std::string(source) + " " + k.name + " as " + std::string(cad::VersionName(v));
            SCOPED_TRACE(label);
            cad::Drawing d;
            ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/" + source + ".dxf", d).ok);
            auto want = OfKind(d, k);
            ASSERT_FALSE(want.empty());
            WrittenDwg out;
            ASSERT_TRUE(WriteAndReadBack(d, v, out));
            auto& [bytes, note, back, report] = out;
            EXPECT_EQ(note.leftOut.count(k.name), 0u);
            EXPECT_EQ(note.written[k.name], want.size());
            auto got = OfKind(back, k);
            ASSERT_EQ(got.size(), want.size());
            for (auto& [handle, groups] : want) {
                SCOPED_TRACE("handle " + std::to_string(handle));
                Groups a = groups, b = got[handle];
                EXPECT_EQ(ColourWord(a), ColourWord(b));
                EXPECT_EQ(Differs(a, b), "");
            }
            if (!dwg2dxf)
                continue;
            const std::string dwg = (dir / (label + ".dwg")).string();
            std::ofstream(dwg, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            EXPECT_EQ(DwgreadFaults(dwg, v), "");
            const std::string dxf = (dir / (label + ".dxf")).string();
            Dwg2Dxf(dwg, dxf);
            auto theirs = OfKind(Text(dxf), k);
            for (auto& [handle, groups] : want) {
                SCOPED_TRACE("handle " + std::to_string(handle));
                ASSERT_TRUE(theirs.count(handle));
                Groups source = groups, rest = theirs[handle];
                // dwg2dxf gives a 2000 file's colour word as 0.
                if (!k.versionForm.empty() && ColourWord(source) != ColourWord(rest))
                    EXPECT_LT(v, cad::Version::AC1018) << "colour not given back";
                source.resize(source.size() - std::min(source.size(), k.lastNotByDwg2Dxf));
                for (const auto& [code, value] : source) {
                    if (k.notByDwg2Dxf.count(code))
                        continue;
                    auto at = std::find_if(rest.begin(), rest.end(), [&](const auto& g) {
                        return g.first == code && SameValue(value, g.second);
                    });
                    EXPECT_NE(at, rest.end()) << code << "=" << value << " not given back";
                    if (at != rest.end())
                        rest.erase(at);
                }
            }
        }
}

// No corpus drawing holds a HELIX: one of a cubic spline around the z axis, added to a
// corpus drawing, comes back through our reader, dwgread finds nothing wrong, and dwg2dxf
// gives its fields where it writes the kind.
TEST_P(DwgEntityGroupsWrite, HelixComesBack) {
    const cad::Version v = GetParam();
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found";
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/example_2018.dxf", d).ok);
    cad::UnknownEntity helix{"HELIX", {}};
    cad::Tags& t = helix.tags;
    t = {cad::Tag(100, "AcDbSpline"),
         cad::Tag(70, 0),
         cad::Tag(71, 3),
         cad::Tag(72, 8),
         cad::Tag(73, 4),
         cad::Tag(74, 0),
         cad::Tag(42, 1e-9),
         cad::Tag(43, 1e-10)};
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1})
        t.push_back(cad::Tag(40, k));
    const double pts[4][3] = {{5, 0, 0}, {5, 2.75, 0.3}, {-2.5, 4.5, 0.6}, {-5, 0.5, 1}};
    for (const auto& p : pts)
        for (int i = 0; i < 3; ++i)
            t.push_back(cad::Tag(10 + 10 * i, p[i]));
    const std::pair<int, double> helixFields[] = {
        {90, 31}, {91, 8}, {10, 0}, {20, 0}, {30, 0},    {11, 5}, {21, 0},  {31, 0},
        {12, 0},  {22, 0}, {32, 1}, {40, 5}, {41, 0.25}, {42, 4}, {290, 1}, {280, 1}};
    t.push_back(cad::Tag(100, "AcDbHelix"));
    for (const auto& [code, value] : helixFields)
        t.push_back(code == 290 || code == 280 || code == 90 || code == 91
                        ? cad::Tag(code, int(value))
                        : cad::Tag(code, value));
    cad::Entity e;
    e.handle = 0x7F000;
    e.layer = "0";
    e.data = helix;
    for (cad::Block& b : d.blocks)
        if (b.IsModelSpace())
            b.entities.push_back(e);
    WrittenDwg out;
    ASSERT_TRUE(WriteAndReadBack(d, v, out));
    auto& [bytes, note, back, report] = out;
    EXPECT_EQ(note.written["HELIX"], 1u);
    const Kind spline{"HELIX", "AcDbSpline", {}, {}, {}}, own{"HELIX", "AcDbHelix", {}, {}, {}};
    for (const Kind& k : {spline, own}) {
        SCOPED_TRACE(k.subclass);
        auto got = OfKind(back, k);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(Differs(Own(t, k.subclass), got.begin()->second), "");
    }
    if (!HaveDwg2Dxf()) {
        std::printf("dwg2dxf not present: only our reader checked the helix\n");
        return;
    }
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_entity_groups";
    fs::create_directories(dir);
    const std::string dwg = (dir / ("helix " + std::string(cad::VersionName(v)) + ".dwg")).string();
    std::ofstream(dwg, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(DwgreadFaults(dwg, v), "");
    const std::string dxf = dwg + ".dxf";
    Dwg2Dxf(dwg, dxf);
    auto theirs = OfKind(Text(dxf), own);
    if (theirs.empty()) {
        std::printf("dwg2dxf writes no HELIX: our reader and dwgread's verdict checked it\n");
        return;
    }
    Groups rest = theirs.begin()->second;
    for (const auto& [code, value] : Own(t, "AcDbHelix")) {
        auto at = std::find_if(rest.begin(), rest.end(), [&](const auto& g) {
            return g.first == code && SameValue(value, g.second);
        });
        EXPECT_NE(at, rest.end()) << code << "=" << value << " not given back";
        if (at != rest.end())
            rest.erase(at);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, DwgEntityGroupsWrite, testing::ValuesIn(kVersions),
                         [](const auto& info) {
                             return std::string(cad::VersionName(info.param));
                         });

} // namespace
