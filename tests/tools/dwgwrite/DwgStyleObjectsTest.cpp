// The style objects (visual styles, materials, the sun ...) read from DWG and written to
// DWG: decoding a corpus file gives the groups of its DXF twin; a drawing read from DWG
// and written in its own version stores each object's data bit for bit as the file did;
// the DXF drawings written as DWG come back with their groups, and the independent
// reader finds nothing wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "BitReader.h"
#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "FileSections.h"
#include "IndependentReaders.h"
#include "cad/Handle.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "WrittenDwg.h"

namespace fs = std::filesystem;
using cad::Version;

namespace {

// The kinds, each with the first version that stores it, the groups stored from 2007 and
// the forms its groups take (versions of one form give the same groups).
int OneForm(Version) {
    return 0;
}
// Before 2010, 2010, from 2013.
int VisualStyleForm(Version v) {
    return v < Version::AC1024 ? 0 : v == Version::AC1024 ? 1 : 2;
}
// A 2000 DXF gives no colours, 2018 adds a display name and flags.
int ViewStyleForm(Version v) {
    return v < Version::AC1018 ? 0 : v < Version::AC1032 ? 1 : 2;
}
struct StyleKind {
    const char* name;
    Version since;
    std::set<int> from2007 = {};
    int (*form)(Version) = OneForm;
    std::set<int> notInDxf2000 = {}; // groups the file holds, a 2000 DXF leaves out
};
const StyleKind kKinds[] = {
    {"VISUALSTYLE", Version::AC1015, {}, VisualStyleForm},
    {"SUN", Version::AC1015},
    {"MATERIAL", Version::AC1015, {148, 149, 468, 93, 94, 282}},
    {"DIMASSOC", Version::AC1015},
    {"ACDBDETAILVIEWSTYLE", Version::AC1015, {}, ViewStyleForm, {62}},
    {"ACDBSECTIONVIEWSTYLE", Version::AC1015, {}, ViewStyleForm, {62}},
};

// Every object of the kind by handle: its groups from the first subclass marker up to
// the extended data, without the codes in `skip`.
std::map<uint64_t, cad::Tags> GroupsOf(const cad::Drawing& d, std::string_view kind,
                                       const std::set<int>& skip = {}) {
    std::map<uint64_t, cad::Tags> out;
    for (const cad::Object& o : d.objects) {
        if (o.dxfName != kind)
            continue;
        cad::Tags& own = out[o.handle];
        bool in = false;
        for (const cad::Tag& t : o.tags) {
            if (t.code >= 1000)
                break;
            in = in || t.code == 100;
            if (in && !skip.count(t.code))
                own.push_back(t);
        }
    }
    return out;
}

bool SameValue(const cad::Tag& a, const cad::Tag& b) {
    if (a.code != b.code)
        return false;
    if (a.value == b.value)
        return true;
    char *ea = nullptr, *eb = nullptr;
    const double x = std::strtod(a.value.c_str(), &ea), y = std::strtod(b.value.c_str(), &eb);
    return ea != a.value.c_str() && *ea == 0 && eb != b.value.c_str() && *eb == 0 &&
           std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

std::string FirstDifference(const cad::Tags& got, const cad::Tags& want) {
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (i >= got.size())
            return "ours ends before group " + std::to_string(want[i].code) + "=" + want[i].value;
        if (i >= want.size())
            return "ours has more, from group " + std::to_string(got[i].code);
        if (!SameValue(got[i], want[i]))
            return "group #" + std::to_string(i) + ": ours " + std::to_string(got[i].code) + "=" +
                   got[i].value + ", twin " + std::to_string(want[i].code) + "=" + want[i].value;
    }
    return {};
}

void ExpectSameObjects(const std::map<uint64_t, cad::Tags>& got,
                       const std::map<uint64_t, cad::Tags>& want) {
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(got.size(), want.size());
    for (const auto& [handle, tags] : want) {
        auto it = got.find(handle);
        if (it == got.end()) {
            ADD_FAILURE() << "handle " << std::hex << handle << " missing";
            continue;
        }
        EXPECT_EQ(FirstDifference(it->second, tags), "") << "handle " << std::hex << handle;
    }
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

cad::Drawing ReadCorpus(const std::string& rel) {
    cad::Drawing d;
    EXPECT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/" + rel, d).ok) << rel;
    return d;
}

// A 2013+ visual style as a 2010 file holds it: the first 28 of its properties.
std::map<uint64_t, cad::Tags> As2010(std::map<uint64_t, cad::Tags> styles) {
    for (auto& [handle, tags] : styles) {
        cad::Tags cut;
        int props = 0;
        for (const cad::Tag& t : tags) {
            if (props == 28)
                break;
            cut.push_back(t.code == 70 && t.AsInt() == 58 ? cad::Tag(70, 28) : t);
            props += t.code == 176;
        }
        tags = cut;
    }
    return styles;
}

// Each save against the DXF that holds the same form (sample_2000.dwg is another drawing than
// its namesake DXF): before 2010 a visual style is one
// field a group (2004 and 2007 add true colours, 421 ... 425, that a 2000 file has not), from
// 2010 a run of typed properties (2013 has 30 more).
TEST(DwgStyleObjects, DecodeTheGroupsOfTheDxfTwins) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    struct Case {
        const char* dwg;
        const char* twin;
        const char* kind;
        std::set<int> skip;
        bool as2010 = false;
        std::set<uint64_t> differing = {}; // objects the two saves hold differently
    };
    const std::set<int> trueColors = {421, 422, 423, 424, 425};
    const Case cases[] = {
        {"example_2000", "example_2000", "VISUALSTYLE", {}},
        {"example_2004", "example_2000", "VISUALSTYLE", trueColors},
        {"example_2007", "example_2000", "VISUALSTYLE", trueColors},
        {"example_2010", "example_2018", "VISUALSTYLE", {}, true},
        {"example_2013", "example_2018", "VISUALSTYLE", {}},
        // The 2018 save's "Realistic" holds lighting quality 2, its twin (and the 2013 save) 3.
        {"example_2018", "example_2018", "VISUALSTYLE", {}, false, {0x28B}},
        {"sample_2018", "sample_2018", "VISUALSTYLE", {}},
        {"example_2000", "example_2000", "MATERIAL", {}},
        {"example_2004", "example_2000", "MATERIAL", {148, 149, 468, 93, 94, 282}},
        {"example_2007", "example_2018", "MATERIAL", {}},
        {"example_2010", "example_2018", "MATERIAL", {}},
        {"example_2013", "example_2018", "MATERIAL", {}},
        {"example_2018", "example_2018", "MATERIAL", {}},
        {"sample_2018", "sample_2018", "MATERIAL", {}},
        {"example_2000", "example_2000", "DIMASSOC", {}},
        {"example_2004", "example_2000", "DIMASSOC", {}},
        {"example_2007", "example_2018", "DIMASSOC", {}},
        {"example_2010", "example_2018", "DIMASSOC", {}},
        {"example_2013", "example_2018", "DIMASSOC", {}},
        {"example_2018", "example_2018", "DIMASSOC", {}},
        // A 2000 DXF gives no colours; ours are those the file holds.
        {"example_2000", "example_2000", "ACDBDETAILVIEWSTYLE", {62}},
        {"example_2018", "example_2018", "ACDBDETAILVIEWSTYLE", {}},
        {"sample_2018", "sample_2018", "ACDBDETAILVIEWSTYLE", {}},
        {"example_2000", "example_2000", "ACDBSECTIONVIEWSTYLE", {62}},
        {"example_2018", "example_2018", "ACDBSECTIONVIEWSTYLE", {}},
        {"sample_2018", "sample_2018", "ACDBSECTIONVIEWSTYLE", {}},
        // The sun is the same from 2004 on; a 2000 DXF does not carry it.
        {"example_2004", "example_2018", "SUN", {}},
        {"example_2007", "example_2018", "SUN", {}},
        {"example_2010", "example_2018", "SUN", {}},
        {"example_2013", "example_2018", "SUN", {}},
        {"example_2018", "example_2018", "SUN", {}},
    };
    std::map<std::string, cad::Drawing> twins;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dwg) + " " + c.kind);
        if (!twins.count(c.twin))
            twins[c.twin] = ReadCorpus(std::string("dxf/") + c.twin + ".dxf");
        const cad::Drawing dwg = ReadCorpus(std::string("dwg/") + c.dwg + ".dwg");
        auto want = GroupsOf(twins[c.twin], c.kind, c.skip), got = GroupsOf(dwg, c.kind, c.skip);
        for (uint64_t h : c.differing) {
            EXPECT_EQ(want.erase(h), 1u);
            EXPECT_EQ(got.erase(h), 1u);
        }
        ExpectSameObjects(got, c.as2010 ? As2010(want) : want);
    }
}

// The bits of an object's own data: after the common part (handle, extended data,
// reactor count, extension-dictionary flags) up to the handle stream,  up to the string
// stream from 2007 (those files end texts without the terminating zero the writer adds;
// readers take both, and the texts are compared as groups).
std::string DataBits(const std::vector<uint8_t>& object, cad::dwg::Version v) {
    using namespace cad::dwg;
    BitReader r(object.data(), object.size(), v);
    const uint32_t size = r.MS();
    const uint64_t handleBits = v >= cad::dwg::Version::R2010 ? r.UMC() : 0;
    const size_t start = r.bitPos(), end = start + size_t(size) * 8;
    r.OT();
    size_t handles =
        v >= cad::dwg::Version::R2010 ? end - handleBits : start + size_t(uint32_t(r.RL()));
    r.H();
    while (uint32_t n = uint16_t(r.BS())) {
        r.H();
        r.SkipBits(size_t(n) * 8);
    }
    r.BL();
    if (v >= cad::dwg::Version::R2004)
        r.B();
    if (v >= cad::dwg::Version::R2013)
        r.B();
    if (v >= cad::dwg::Version::R2007) {
        BitReader tail(object.data(), object.size(), v);
        tail.SkipBits(handles - 17);
        const size_t strings = size_t(uint16_t(tail.RS()));
        if (tail.B() && strings < 0x8000 && strings + 17 <= handles)
            handles -= strings + 17;
    }
    std::string bits;
    while (r.bitPos() < handles)
        bits += r.B() ? '1' : '0';
    return bits;
}

// A drawing read from DWG and written in its own version: every object of these kinds is
// encoded afresh from its groups, and its data equals what the file stored.
TEST(DwgStyleObjects, ReencodedInTheirOwnVersionBitForBit) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    int compared = 0;
    // entities-2018/Arc holds materials with image-file maps.
    for (const char* name :
         {"example_2000", "example_2004", "example_2007", "example_2010", "example_2013",
          "example_2018", "sample_2000", "sample_2018", "entities-2018/Arc"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = ReadBytes(CorpusDir() + "/dwg/" + name + ".dwg");
        cad::Drawing d;
        cad::dwg::ReadReport report;
        ASSERT_TRUE(cad::dwg::ReadDwgBuffer(original.data(), original.size(), d, report).ok);
        std::vector<uint8_t> written;
        cad::dwg::WriteNote note;
        ASSERT_TRUE(cad::dwg::WriteDwgBuffer(d, d.version, written, note).ok);
        cad::dwg::EncodedDrawing a, b;
        cad::dwg::FileSections sa, sb;
        std::string error;
        ASSERT_TRUE(cad::dwg::TakeApart(original, a, sa, error)) << error;
        ASSERT_TRUE(cad::dwg::TakeApart(written, b, sb, error)) << error;
        std::map<uint64_t, const std::vector<uint8_t>*> ours;
        for (const auto& o : b.objects)
            ours[o.handle] = &o.bytes;
        for (const StyleKind& k : kKinds) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(note.leftOut.count(std::string("objects ") + k.name), 0u);
            for (const auto& [handle, tags] : GroupsOf(d, k.name)) {
                const auto it = std::find_if(a.objects.begin(), a.objects.end(),
                                             [&](const auto& o) { return o.handle == handle; });
                ASSERT_NE(it, a.objects.end());
                ASSERT_TRUE(ours.count(handle)) << std::hex << handle << " not written";
                const std::string got = DataBits(*ours[handle], a.version),
                                  want = DataBits(it->bytes, a.version);
                size_t at = 0;
                while (at < got.size() && at < want.size() && got[at] == want[at])
                    ++at;
                EXPECT_EQ(got, want) << "handle " << std::hex << handle << std::dec
                                     << ": the bits part at " << at << " of " << want.size();
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// The corpus DXF drawings written as DWG of every version that stores the kind: our reader
// gives the source's groups back, dwgread finds no fault; a version of another form names
// the objects it leaves out.
TEST(DwgStyleObjects, DxfDrawingsWrittenAsDwgComeBack) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_style_objects";
    fs::create_directories(dir);
    int compared = 0;
    for (const char* name : {"example_2000", "example_2018", "sample_2000", "sample_2018"}) {
        const cad::Drawing d = ReadCorpus(std::string("dxf/") + name + ".dxf");
        for (Version v : {Version::AC1015, Version::AC1018, Version::AC1021, Version::AC1024,
                          Version::AC1027, Version::AC1032}) {
            const std::string label = std::string(name) + " as " + std::string(cad::VersionName(v));
            SCOPED_TRACE(label);
            WrittenDwg out;
            ASSERT_TRUE(WriteAndReadBack(d, v, out));
            auto& [bytes, note, back, report] = out;
            for (const StyleKind& k : kKinds) {
                const auto source = GroupsOf(d, k.name);
                if (source.empty())
                    continue;
                const std::string kind = std::string("objects ") + k.name;
                // A visual style goes in the form of its version (before 2010, 2010, from
                // 2013): an older one in a newer form (tested below), a newer one not in an
                // older form. The groups of other kinds' forms differ by what a version holds.
                const bool visual = k.name == std::string_view("VISUALSTYLE");
                if (v < k.since || (visual && k.form(v) < k.form(d.version))) {
                    EXPECT_EQ(note.leftOut[kind], source.size());
                    continue;
                }
                EXPECT_EQ(note.leftOut.count(kind), 0u);
                if (k.form(v) != k.form(d.version))
                    continue;
                // A 2000 file keeps only the index of a true colour; the groups a version
                // does not store are named left out.
                std::set<int> skip;
                if (v < Version::AC1018)
                    skip = {421, 422, 423, 424, 425};
                if (d.version < Version::AC1018)
                    skip.insert(k.notInDxf2000.begin(), k.notInDxf2000.end());
                if (v < Version::AC1021) {
                    std::map<std::string, size_t> parts;
                    for (const auto& [h, tags] : source) {
                        std::string part;
                        for (const cad::Tag& t : tags)
                            if (k.from2007.count(t.code))
                                part += (part.empty() ? std::string(k.name) + " groups " : ", ") +
                                        std::to_string(t.code);
                        if (!part.empty())
                            ++parts[part];
                    }
                    for (const auto& [part, n] : parts)
                        EXPECT_EQ(note.leftOut[part], n) << part;
                    skip.insert(k.from2007.begin(), k.from2007.end());
                }
                ExpectSameObjects(GroupsOf(back, k.name, skip), GroupsOf(d, k.name, skip));
                compared += int(source.size());
            }
            // Empty as well when dwgread is not there.
            const std::string dwg = (dir / (label + ".dwg")).string();
            Save(dwg, bytes);
            EXPECT_EQ(DwgreadFaults(dwg, v), "");
        }
    }
    EXPECT_GT(compared, 0);
}

// Visual styles of DWG files before 2013 written as 2010 or later: their extension
// dictionary's round-trip record gives what the older form lacks, and the styles read
// back as the 2018 save's DXF holds them (a 2000 file has no true colours: 420 aside).
TEST(DwgStyleObjects, OlderVisualStylesGoInTheNewerForm) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_style_objects";
    fs::create_directories(dir);
    struct Case {
        const char* dwg;
        Version target;
        std::set<int> skip;
    };
    const Case cases[] = {
        {"example_2000", Version::AC1032, {420}}, {"example_2000", Version::AC1024, {420}},
        {"example_2004", Version::AC1027, {}},    {"example_2007", Version::AC1032, {}},
        {"example_2010", Version::AC1032, {}},
    };
    const cad::Drawing twin = ReadCorpus("dxf/example_2018.dxf");
    for (const Case& c : cases) {
        const std::string label =
            std::string(c.dwg) + " as " + std::string(cad::VersionName(c.target));
        SCOPED_TRACE(label);
        const cad::Drawing d = ReadCorpus(std::string("dwg/") + c.dwg + ".dwg");
        WrittenDwg out;
        ASSERT_TRUE(WriteAndReadBack(d, c.target, out));
        auto& [bytes, note, back, report] = out;
        EXPECT_EQ(note.leftOut.count("objects VISUALSTYLE"), 0u);
        auto want = GroupsOf(twin, "VISUALSTYLE", c.skip),
             got = GroupsOf(back, "VISUALSTYLE", c.skip);
        // The 2018 save's "Realistic" has its own lighting quality (see above).
        want.erase(0x28B);
        got.erase(0x28B);
        ExpectSameObjects(got, c.target == Version::AC1024 ? As2010(want) : want);
        const std::string dwg = (dir / (label + ".dwg")).string();
        Save(dwg, bytes);
        EXPECT_EQ(DwgreadFaults(dwg, c.target), "");
    }
}

// The objects of a kind in an ASCII DXF text by handle: their groups from the first
// subclass marker up to the extended data, without the codes in `skip`.
std::map<uint64_t, cad::Tags> GroupsInText(const std::string& path, std::string_view kind,
                                           const std::set<int>& skip) {
    std::map<uint64_t, cad::Tags> out;
    std::ifstream in(path);
    std::string code, value;
    cad::Tags* at = nullptr;
    bool body = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int c = std::atoi(code.c_str());
        if (c == 0) {
            at = value == kind ? &out[0] : nullptr;
            body = false;
            continue;
        }
        if (!at)
            continue;
        if (c == 5 && at == &out[0] && at->empty()) {
            cad::Tags taken = std::move(*at);
            out.erase(0);
            at = &out[cad::ParseHandle(value)];
            *at = std::move(taken);
            continue;
        }
        body = body || c == 100;
        if (body && c < 1000 && !skip.count(c))
            at->push_back(
                cad::Tag(c, value.substr(std::min(value.find_first_not_of(' '), value.size()))));
    }
    out.erase(0);
    return out;
}

// The independent reader's DXF of our files gives the values of the kinds it decodes (its
// colours, their 176 flags and the lighting value 177 it gives in forms of its own aside).
TEST(DwgStyleObjects, IndependentReaderGivesTheValues) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    if (!HaveDwg2Dxf())
        GTEST_SKIP() << "dwg2dxf not present";
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_style_objects";
    fs::create_directories(dir);
    const std::set<int> theirForms = {62, 63, 420, 421, 176, 177};
    int compared = 0;
    for (const char* name : {"example_2018", "sample_2018"})
        for (Version v : {Version::AC1027, Version::AC1032}) {
            const std::string label = std::string(name) + " as " + std::string(cad::VersionName(v));
            SCOPED_TRACE(label);
            const cad::Drawing d = ReadCorpus(std::string("dxf/") + name + ".dxf");
            std::vector<uint8_t> bytes;
            cad::dwg::WriteNote note;
            ASSERT_TRUE(cad::dwg::WriteDwgBuffer(d, v, bytes, note).ok);
            const std::string dwg = (dir / (label + ".dwg")).string(),
                              dxf = (dir / (label + ".back.dxf")).string();
            Save(dwg, bytes);
            EXPECT_EQ(Dwg2Dxf(dwg, dxf), 0);
            for (const char* kind :
                 {"VISUALSTYLE", "SUN", "ACDBDETAILVIEWSTYLE", "ACDBSECTIONVIEWSTYLE"}) {
                SCOPED_TRACE(kind);
                const auto want = GroupsOf(d, kind, theirForms);
                if (want.empty())
                    continue;
                // Before 2018 a view style has no display name and flags (named left out).
                if (v < Version::AC1032 &&
                    std::string_view(kind).find("VIEWSTYLE") != std::string_view::npos) {
                    EXPECT_EQ(note.leftOut[std::string(kind) + " groups 300, 90"], want.size());
                    continue;
                }
                ExpectSameObjects(GroupsInText(dxf, kind, theirForms), want);
                compared += int(want.size());
            }
        }
    EXPECT_GT(compared, 0);
}

// A clip boundary (no corpus drawing has one) in the root dictionary of a corpus drawing:
// written in every version from 2000 it comes back with its groups, and the independent
// readers find nothing wrong and give the same values where they decode it.
TEST(DwgStyleObjects, SpatialFilterComesBack) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_style_objects";
    fs::create_directories(dir);
    cad::Drawing d = ReadCorpus("dxf/example_2018.dxf");
    const uint64_t handle = 0x7FFF0;
    cad::Object& root = d.objects.front();
    root.tags.insert(root.tags.end(), {cad::Tag(3, "TEST_CLIP"), cad::Tag(350, "7FFF0")});
    cad::Object f;
    f.dxfName = "SPATIAL_FILTER";
    f.handle = handle;
    f.owner = root.handle;
    f.tags = {cad::Tag(5, "7FFF0"), cad::Tag(330, cad::FormatHandle(root.handle)),
              cad::Tag(100, "AcDbFilter"), cad::Tag(100, "AcDbSpatialFilter"), cad::Tag(70, 3)};
    for (double x : {1.5, 2.25, 10.0, 2.25, 10.0, 8.75})
        f.tags.push_back(cad::Tag(f.tags.back().code == 10 ? 20 : 10, x));
    for (const auto& [code, value] : std::vector<std::pair<int, double>>{
             {210, 0}, {220, 0}, {230, 1}, {11, 3.5}, {21, -4.0}, {31, 0.5}})
        f.tags.push_back(cad::Tag(code, value));
    f.tags.insert(f.tags.end(),
                  {cad::Tag(71, 1), cad::Tag(72, 1), cad::Tag(40, 7.5), cad::Tag(73, 0)});
    for (int k = 0; k < 24; ++k)
        f.tags.push_back(cad::Tag(40, 0.5 * k - 3.0));
    d.objects.push_back(f);
    const std::set<int> none;
    const auto want = GroupsOf(d, "SPATIAL_FILTER", none);
    ASSERT_EQ(want.size(), 1u);
    for (Version v : {Version::AC1015, Version::AC1018, Version::AC1021, Version::AC1024,
                      Version::AC1027, Version::AC1032}) {
        const std::string label = "clip as " + std::string(cad::VersionName(v));
        SCOPED_TRACE(label);
        WrittenDwg out;
        ASSERT_TRUE(WriteAndReadBack(d, v, out));
        auto& [bytes, note, back, report] = out;
        EXPECT_EQ(note.leftOut.count("objects SPATIAL_FILTER"), 0u);
        EXPECT_EQ(note.written["objects SPATIAL_FILTER"], 1u);
        ExpectSameObjects(GroupsOf(back, "SPATIAL_FILTER", none), want);
        const std::string dwg = (dir / (label + ".dwg")).string(),
                          dxf = (dir / (label + ".back.dxf")).string();
        Save(dwg, bytes);
        EXPECT_EQ(DwgreadFaults(dwg, v), "");
        if (!HaveDwg2Dxf())
            continue;
        EXPECT_EQ(Dwg2Dxf(dwg, dxf), 0);
        const auto theirs = GroupsInText(dxf, "SPATIAL_FILTER", none);
        if (theirs.empty())
            std::printf("%s: dwg2dxf gives no SPATIAL_FILTER\n", label.c_str());
        else
            ExpectSameObjects(theirs, want);
    }
}

} // namespace
