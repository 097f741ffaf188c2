// Drawings older than R13, each saved both as DWG and as DXF by the program
// that made them: every entity the DWG reader finds equals the one the DXF
// reader finds in the twin, block by block, in stored order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "Checksums.h"
#include "CorpusFiles.h"
#include "Pre13Entities.h"
#include "Pre13Tables.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad;

namespace {

std::string V(const Vec3& v) {
    char b[96];
    snprintf(b, sizeof b, "(%.6g %.6g %.6g)", v.x, v.y, v.z);
    return b;
}

std::string TextDesc(const Text& t) {
    std::ostringstream s;
    s << V(t.insert) << V(t.alignPoint) << " h=" << t.height << " r=" << t.rotation
      << " w=" << t.widthFactor << " ob=" << t.oblique << " [" << t.value << "] st=" << t.style
      << " al=" << t.hAlign << "," << t.vAlign << " g=" << t.generation;
    return s.str();
}

std::string Desc(const Entity& e) {
    std::ostringstream s;
    s << e.DxfName() << " L=" << e.layer << " lt=" << e.linetype << " c=" << e.color.index
      << " th=" << e.thickness << " ext=" << V(e.extrusion);
    if (auto* x = e.As<Line>())
        s << " " << V(x->start) << V(x->end);
    if (auto* x = e.As<Point>())
        s << " " << V(x->position);
    if (auto* x = e.As<Circle>())
        s << " " << V(x->center) << " r=" << x->radius;
    if (auto* x = e.As<Arc>())
        s << " " << V(x->center) << " r=" << x->radius << " " << x->startAngle << ".."
          << x->endAngle;
    if (auto* x = e.As<Text>())
        s << " " << TextDesc(*x);
    if (auto* x = e.As<Attrib>())
        s << " " << TextDesc(*x) << " tag=" << x->tag << " f=" << x->attFlags;
    if (auto* x = e.As<AttDef>())
        s << " " << TextDesc(*x) << " tag=" << x->tag << " prompt=" << x->prompt
          << " f=" << x->attFlags;
    if (auto* x = e.As<Insert>()) {
        s << " " << x->blockName << " " << V(x->insert) << V(x->scale) << " r=" << x->rotation
          << " " << x->columns << "x" << x->rows;
        for (const Entity& a : x->attribs)
            s << " {" << Desc(a) << "}";
    }
    if (auto* x = e.As<Polyline>()) {
        s << " f=" << x->flags << " el=" << x->elevation << " w=" << x->startWidth << ","
          << x->endWidth;
        for (const Vertex& v : x->vertices)
            s << " " << V(v.position) << "f" << v.flags << "b" << v.bulge;
    }
    if (auto* x = e.As<Dimension>())
        s << " " << x->blockName << " st=" << x->style << " t=" << x->dimType << " "
          << V(x->defPoint) << V(x->textMid) << V(x->defPoint2) << V(x->defPoint3) << " ["
          << x->text << "]";
    auto corners = [&](const std::array<Vec3, 4>& c) {
        for (const Vec3& p : c)
            s << " " << V(p);
    };
    if (auto* x = e.As<Solid>())
        corners(x->corners);
    if (auto* x = e.As<Trace>())
        corners(x->corners);
    if (auto* x = e.As<Face3D>()) {
        corners(x->corners);
        s << " inv=" << x->invisibleEdges;
    }
    if (auto* x = e.As<UnknownEntity>())
        for (const Tag& t : x->tags)
            s << " " << t.code << "="
              << (TypeOfCode(t.code) == TagType::Double ? std::to_string(t.AsDouble()) : t.value);
    return s.str();
}

std::vector<std::string> Descs(const Block& b) {
    std::vector<std::string> out;
    for (const Entity& e : b.entities)
        out.push_back(Desc(e));
    return out;
}

struct Twin {
    const char* dwg;
    const char* dxf;
    const char* version;
};
constexpr Twin kTwins[] = {
    {"pre13_r11_entities-2d.dwg", "pre13_r11_entities-2d.dxf", "AC1009"},
    {"pre13_r10_entities.dwg", "pre13_r10_entities.dxf", "AC1006"},
};

class DwgOldVersions : public ::testing::TestWithParam<Twin> {
  protected:
    void SetUp() override {
        if (CorpusDir().empty())
            GTEST_SKIP() << "corpus not present";
        Twin t = GetParam();
        dwgStatus = dwg::ReadDwg(CorpusDir() + "/dwg/" + t.dwg, fromDwg, report);
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/" + t.dxf, fromDxf).ok) << t.dxf;
    }
    Drawing fromDwg, fromDxf;
    dwg::ReadReport report;
    Status dwgStatus;
};

// Shapes are stored by number: their name needs the shape file.
std::string WithoutShapeName(std::string d) {
    if (d.rfind("SHAPE", 0) != 0)
        return d;
    size_t at = d.find(" 2=");
    return at == std::string::npos ? d : d.erase(at, d.find(' ', at + 3) - at);
}

TEST_P(DwgOldVersions, EveryEntityEqualsItsDxfTwin) {
    ASSERT_TRUE(dwgStatus.ok) << dwgStatus.message;
    EXPECT_EQ(report.version, GetParam().version);
    EXPECT_EQ(report.unknownEntities.size(), 0u);
    EXPECT_EQ(report.damagedObjects, 0u);
    EXPECT_EQ(report.orphanEntities, 0u);
    EXPECT_EQ(report.crcErrors, 0u);
    for (const Block& want : fromDxf.blocks) {
        const Block* got = fromDwg.FindBlock(want.name);
        ASSERT_NE(got, nullptr) << "block " << want.name;
        EXPECT_EQ(got->flags & 7, want.flags & 7) << want.name;
        EXPECT_EQ(V(got->base), V(want.base)) << want.name;
        std::vector<std::string> w = Descs(want), g = Descs(*got);
        for (std::string& d : w)
            d = WithoutShapeName(d);
        EXPECT_EQ(g, w) << "block " << want.name;
    }
    EXPECT_EQ(fromDwg.blocks.size(), fromDxf.blocks.size());
}

TEST_P(DwgOldVersions, TablesAndHeaderEqualTheTwin) {
    ASSERT_TRUE(dwgStatus.ok) << dwgStatus.message;
    auto names = [](const auto& table) {
        std::vector<std::string> out;
        for (const auto& r : table.records)
            out.push_back(r.name + "/" + std::to_string(r.flags));
        return out;
    };
    EXPECT_EQ(names(fromDwg.tables.layers), names(fromDxf.tables.layers));
    EXPECT_EQ(names(fromDwg.tables.linetypes), names(fromDxf.tables.linetypes));
    EXPECT_EQ(names(fromDwg.tables.styles), names(fromDxf.tables.styles));
    EXPECT_EQ(names(fromDwg.tables.vports), names(fromDxf.tables.vports));
    EXPECT_EQ(names(fromDwg.tables.appids), names(fromDxf.tables.appids));
    for (size_t i = 0;
         i < fromDxf.tables.layers.records.size() && i < fromDwg.tables.layers.records.size();
         ++i) {
        const Layer& a = fromDwg.tables.layers.records[i];
        const Layer& b = fromDxf.tables.layers.records[i];
        EXPECT_EQ(a.color.index, b.color.index) << a.name;
        EXPECT_EQ(a.linetype, b.linetype) << a.name;
    }
    for (size_t i = 0;
         i < fromDxf.tables.styles.records.size() && i < fromDwg.tables.styles.records.size();
         ++i) {
        const TextStyle& a = fromDwg.tables.styles.records[i];
        const TextStyle& b = fromDxf.tables.styles.records[i];
        EXPECT_EQ(a.font, b.font);
        EXPECT_DOUBLE_EQ(a.widthFactor, b.widthFactor);
        EXPECT_DOUBLE_EQ(a.lastHeight, b.lastHeight);
    }
    // Every variable the DXF export shows that the reader carries, but the
    // time of the save (the twins were saved at different moments).
    size_t compared = 0;
    for (const HeaderVar& want : fromDxf.header) {
        const HeaderVar* got = fromDwg.FindHeader(want.name);
        if (!got)
            continue;
        ++compared;
        if (want.name == "$TDUPDATE")
            continue;
        ASSERT_EQ(got->values.size(), want.values.size()) << want.name;
        for (size_t i = 0; i < want.values.size(); ++i) {
            EXPECT_EQ(got->values[i].code, want.values[i].code) << want.name;
            if (TypeOfCode(want.values[i].code) == TagType::Double)
                EXPECT_NEAR(got->values[i].AsDouble(), want.values[i].AsDouble(), 1e-6)
                    << want.name;
            else
                EXPECT_EQ(got->values[i].AsInt() ? std::to_string(got->values[i].AsInt())
                                                 : got->values[i].value,
                          want.values[i].AsInt() ? std::to_string(want.values[i].AsInt())
                                                 : want.values[i].value)
                    << want.name;
        }
    }
    EXPECT_EQ(compared, fromDwg.header.size());
}

// A second opinion: the independent reader's DXF export of the same DWG
// holds as many entities of each kind, in model space and in the blocks.
// Vertices are left out: after the R10 drawing's jump back from the extras
// that reader loses the closed polyline's vertices (its twin has them).
std::map<std::string, int> KindsIn(const Drawing& d) {
    std::map<std::string, int> n;
    for (const Block& b : d.blocks)
        for (const Entity& e : b.entities) {
            std::string name = e.DxfName();
            ++n[name == "3DLINE" ? "LINE" : name];
            if (auto* i = e.As<Insert>())
                n["ATTRIB"] += int(i->attribs.size());
        }
    return n;
}

TEST_P(DwgOldVersions, IndependentReaderFindsTheSameKinds) {
    ASSERT_TRUE(dwgStatus.ok) << dwgStatus.message;
    const std::string tool = CorpusDir() + "/../tools/libredwg/dwg2dxf";
    if (!std::filesystem::exists(tool))
        GTEST_SKIP() << "independent reader not present";
    const std::filesystem::path out = std::filesystem::path(QUILLON_BINARY_DIR) / "tests" /
                                      (std::string("old_") + GetParam().version + ".dxf");
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    std::string cmd = tool + " -y -o '" + out.string() + "' '" + CorpusDir() + "/dwg/" +
                      GetParam().dwg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Drawing theirs;
    ASSERT_TRUE(ReadDxf(out.string(), theirs).ok);
    EXPECT_EQ(KindsIn(fromDwg), KindsIn(theirs));
}

// Releases before R10 are not read: the one-line reason names the version as
// an old DWG version, whatever follows the version string.
TEST(DwgOldReleases, BeforeR10AreRefusedNamingTheirVersion) {
    struct Case {
        const char* magic;
        const char* release;
    };
    for (Case c : {Case{"AC1004", "R9"}, Case{"AC1003", "R2.6"}, Case{"AC1002", "R2.6"},
                   Case{"AC1001", "R2.5"}, Case{"AC2.10", "R2.10"}, Case{"AC1.50", "R2.05"},
                   Case{"AC1.40", "R1.4"}}) {
        std::vector<uint8_t> file(0x800, 0xff);
        std::memcpy(file.data(), c.magic, 6);
        Drawing d;
        dwg::ReadReport r;
        Status st = dwg::ReadDwgBuffer(file.data(), file.size(), d, r);
        EXPECT_FALSE(st.ok) << c.magic;
        EXPECT_EQ(st.message, std::string("old DWG version ") + c.magic + " (" + c.release +
                                  ", before R13) cannot be read yet");
    }
}

// Damage to an old file: the read ends with one line or reads around it and
// says so in the report; it never passes for a sound drawing.
class DwgOldDamage : public ::testing::Test {
  protected:
    void SetUp() override {
        if (CorpusDir().empty())
            GTEST_SKIP() << "corpus not present";
        r10 = ReadBytes(CorpusDir() + "/dwg/pre13_r10_entities.dwg");
        ASSERT_GT(r10.size(), 0x1000u);
    }
    Status Read(const std::vector<uint8_t>& b) {
        Drawing d;
        report = {};
        return dwg::ReadDwgBuffer(b.data(), b.size(), d, report);
    }
    static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    }
    std::vector<uint8_t> r10;
    dwg::ReadReport report;
};

TEST_F(DwgOldDamage, TruncatedFileFailsWithOneLine) {
    for (size_t cut : {size_t(7), size_t(0x30), size_t(0x400), size_t(0x900), r10.size() - 1}) {
        std::vector<uint8_t> b(r10.begin(), r10.begin() + cut);
        Status st = Read(b);
        EXPECT_FALSE(st.ok) << cut;
        EXPECT_FALSE(st.message.empty()) << cut;
        EXPECT_EQ(st.message.find('\n'), std::string::npos) << st.message;
    }
}

struct Patch {
    const char* what;
    size_t at;
    uint32_t value;
    int bytes;
};
// The R10 drawing: its entity list jumps at 0x847 into the extras and back.
constexpr Patch kPatches[] = {
    {"a jump to itself", 0x84b, 0x847, 4},
    {"a jump past every section", 0x84b, 0x3fffffff, 4},
    {"an entity of size 0", 0x5a4, 0, 2},
    {"an entity larger than its list", 0x5a4, 0xfff0, 2},
    {"a layer index past the table", 0x5a6, 0x7000, 2},
    {"a block index past the table", 0x650, 0x0900, 2},
};

TEST_F(DwgOldDamage, DamagedListIsReadAroundAndTold) {
    for (const Patch& p : kPatches) {
        std::vector<uint8_t> b = r10;
        for (int i = 0; i < p.bytes; ++i)
            b[p.at + i] = uint8_t(p.value >> (8 * i));
        Status st = Read(b);
        ASSERT_TRUE(st.ok) << p.what << ": " << st.message;
        EXPECT_GT(report.warnings.size() + report.damagedObjects, 0u) << p.what;
    }
}

// R11 records carry a CRC: a changed coordinate is read but counted.
TEST_F(DwgOldDamage, ChangedR11RecordFailsItsCrc) {
    std::vector<uint8_t> r11 = ReadBytes(CorpusDir() + "/dwg/pre13_r11_entities-2d.dwg");
    ASSERT_GT(r11.size(), 0xc00u);
    for (size_t at : {size_t(0x6d8), size_t(0xc17)}) { // the POINT's x, layer 0's colour
        std::vector<uint8_t> b = r11;
        b[at] ^= 0x10;
        ASSERT_TRUE(Read(b).ok);
        EXPECT_EQ(report.crcErrors, 1u) << at;
    }
    ASSERT_TRUE(Read(r11).ok);
    EXPECT_EQ(report.crcErrors, 0u);
}

TEST_F(DwgOldDamage, TableCountsAndSectionsPastTheFileAreRefused) {
    for (size_t at :
         {size_t(0x2e), size_t(0x38), size_t(0x508)}) { // counts: blocks, layers, vports
        std::vector<uint8_t> b = r10;
        b[at] = b[at + 1] = 0xff;
        Status st = Read(b);
        EXPECT_FALSE(st.ok) << at;
        EXPECT_NE(st.message.find("table"), std::string::npos) << st.message;
    }
    std::vector<uint8_t> b = r10;
    Put32(b, 0x18, 0x7fffffff); // the entity list's end
    EXPECT_FALSE(Read(b).ok);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DwgOldVersions, ::testing::ValuesIn(kTwins),
                         [](const auto& info) { return std::string(info.param.version); });

} // namespace

// The common part of an R11 entity beyond what the corpus drawings use, one hand-made LINE
// record per case: a handle, paper space, extended data, the viewport number; flag bits
// the reader does not know leave the entity undecoded, never misread.
namespace {

struct CommonCase {
    const char* what;
    cad::dwg::Pre13Version version;
    int flag;
    std::vector<uint8_t> common; // the bytes after the option bits, before the points
    const char* problem;         // "" decoded
    cad::Handle handle;
    bool paperSpace;
    std::string xdata;
};

std::vector<uint8_t> LineRecord(const CommonCase& c) {
    std::vector<uint8_t> r = {1, uint8_t(c.flag), 0, 0, 0, 0, 0, 0};
    r.insert(r.end(), c.common.begin(), c.common.end());
    const size_t points = r.size();
    r.resize(points + 32);
    const double xy[] = {1, 2, 3, 4};
    std::memcpy(r.data() + points, xy, sizeof xy);
    const bool crc = c.version == cad::dwg::Pre13Version::R11;
    const size_t size = r.size() + (crc ? 2 : 0);
    r[2] = uint8_t(size & 0xff), r[3] = uint8_t(size >> 8);
    if (crc) {
        const uint16_t v = cad::dwg::Crc16(cad::dwg::kPre13CrcSeed, r.data(), r.size());
        r.push_back(uint8_t(v & 0xff)), r.push_back(uint8_t(v >> 8));
    }
    return r;
}

const cad::dwg::Pre13Version R10 = cad::dwg::Pre13Version::R10, R11 = cad::dwg::Pre13Version::R11;

const CommonCase kCommonCases[] = {
    {"a handle of two bytes", R11, 0x24, {2, 0x12, 0x34}, "", 0x1234, false, ""},
    {"paper space", R11, 0x44, {0}, "", 0, true, ""},
    {"paper space, extended data, handle, viewport",
     R11,
     0x64,
     {6, 6, 0, 1, 0, 0, 70, 5, 0, 1, 0x2a, 3, 0},
     "",
     0x2a,
     true,
     "1001=ACAD 1070=5 "},
    {"a flag byte bit the reader does not know",
     R11,
     0x44,
     {8},
     "fields the reader does not know",
     0,
     true,
     ""},
    {"extended data past its entity",
     R11,
     0x44,
     {2, 0xff, 0},
     "extended data runs past its entity",
     0,
     true,
     ""},
    {"extended data naming a missing application",
     R11,
     0x44,
     {2, 3, 0, 1, 5, 0},
     "extended data names a missing record",
     0,
     true,
     ""},
    {"a handle in R10", R10, 0x24, {1, 7}, "fields the reader does not know", 0, false, ""},
};

} // namespace

TEST(DwgOldCommonPart, HandlesPaperSpaceAndExtendedDataOfAnEntity) {
    cad::dwg::Pre13Names names;
    names.layers = {"0"};
    names.appids = {"ACAD"};
    for (const CommonCase& c : kCommonCases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> r = LineRecord(c);
        const cad::dwg::Pre13Context ctx{c.version, names, 30};
        const cad::dwg::Pre13Item item = cad::dwg::ReadPre13Item(r, 0, r.size(), ctx);
        EXPECT_EQ(item.size, r.size());
        EXPECT_TRUE(item.crcOk);
        EXPECT_EQ(item.problem, c.problem);
        if (*c.problem)
            continue;
        const auto* line = item.entity.As<cad::Line>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->end.y, 4);
        EXPECT_EQ(item.entity.handle, c.handle);
        EXPECT_EQ(item.entity.paperSpace, c.paperSpace);
        std::string xdata;
        for (const cad::Tag& t : item.entity.xdata.get())
            xdata += std::to_string(t.code) + "=" + t.value + " ";
        EXPECT_EQ(xdata, c.xdata);
    }
}
