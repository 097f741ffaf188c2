// Every corpus drawing reads; the eight versions of one drawing agree with
// each other and with the DXF reader's view of the same drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "CorpusFiles.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"

namespace {

using Counts = std::map<std::string, std::size_t>;

Counts CountOf(const cad::Drawing& d) {
    Counts c;
    for (const auto& [name, n] : cad::CountEntities(d))
        c[name] = n;
    return c;
}

struct Loaded {
    cad::Drawing drawing;
    cad::dwg::ReadReport report;
    cad::Status status;
};

Loaded LoadDwg(const std::string& name) {
    Loaded l;
    l.status = cad::dwg::ReadDwg(CorpusDir() + "/dwg/" + name, l.drawing, l.report);
    return l;
}

cad::Drawing LoadDxf(const std::string& name) {
    cad::Drawing d;
    cad::Status st = cad::ReadDxf(CorpusDir() + "/dxf/" + name, d);
    EXPECT_TRUE(st.ok) << name << ": " << st.message;
    return d;
}

cad::Vec3 HeaderPoint(const cad::Drawing& d, const char* name) {
    const cad::HeaderVar* v = d.FindHeader(name);
    cad::Vec3 p;
    if (!v)
        return p;
    for (const auto& t : v->values) {
        if (t.code == 10)
            p.x = t.AsDouble();
        if (t.code == 20)
            p.y = t.AsDouble();
        if (t.code == 30)
            p.z = t.AsDouble();
    }
    return p;
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

class DwgCorpus : public ::testing::Test {
  protected:
    void SetUp() override {
        if (CorpusDir().empty())
            GTEST_SKIP() << "corpus folder not present: " << QUILLON_CORPUS_DIR;
    }
};

const char* const kVersions[] = {"r14", "2000", "2004", "2007", "2010", "2013", "2018"};

} // namespace

TEST_F(DwgCorpus, EveryFileReadsWithoutError) {
    std::vector<std::string> files = CorpusDwgFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = cad::dwg::ReadDwg(f, d, r);
        EXPECT_TRUE(st.ok) << f << ": " << st.message;
        EXPECT_EQ(r.unreadableObjects, 0u) << f;
        EXPECT_EQ(r.crcErrors, 0u) << f;
        EXPECT_EQ(r.damagedObjects, 0u) << f;
        EXPECT_EQ(r.orphanEntities, 0u) << f;
        EXPECT_TRUE(r.warnings.empty())
            << f << ": " << (r.warnings.empty() ? "" : r.warnings.front());
        EXPECT_GT(r.entities, 0u) << f;
        ASSERT_NE(d.FindBlock("*Model_Space"), nullptr) << f;
        EXPECT_FALSE(d.tables.layers.records.empty()) << f;
    }
}

// Drawings older than R13 are read from R10 on (their entities are checked
// against their DXF twins in DwgOldVersionsTest); older ones are refused there.
TEST_F(DwgCorpus, OlderThanR13IsReadFromR10On) {
    for (const std::string& f : CorpusOldDwgFiles()) {
        cad::Drawing d;
        cad::dwg::ReadReport r;
        cad::Status st = cad::dwg::ReadDwg(f, d, r);
        ASSERT_TRUE(st.ok) << f << ": " << st.message;
        EXPECT_TRUE(r.version == "AC1009" || r.version == "AC1006") << f;
        EXPECT_GT(r.entities, 0u) << f;
        EXPECT_EQ(r.damagedObjects + r.orphanEntities + r.unknownEntities.size(), 0u) << f;
        EXPECT_FALSE(d.tables.layers.records.empty()) << f;
    }
}

// From R14 on the drawing is stored with the same entity kinds, so every
// version must find exactly what the DXF reader finds in the 2018 export.
TEST_F(DwgCorpus, EntityCountsAgreeAcrossVersionsAndWithDxf) {
    Counts expected = CountOf(LoadDxf("example_2018.dxf"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(CountOf(LoadDxf("example_2000.dxf")), expected);
    for (const char* v : kVersions) {
        Loaded l = LoadDwg(std::string("example_") + v + ".dwg");
        ASSERT_TRUE(l.status.ok) << v << ": " << l.status.message;
        EXPECT_EQ(CountOf(l.drawing), expected) << "version " << v;
    }
}

// R13 has no light-weight polylines or hatches yet; the kinds it shares
// with later versions must still agree.
TEST_F(DwgCorpus, R13AgreesOnTheKindsItShares) {
    Counts expected = CountOf(LoadDxf("example_2018.dxf"));
    Loaded l = LoadDwg("example_r13.dwg");
    ASSERT_TRUE(l.status.ok) << l.status.message;
    Counts got = CountOf(l.drawing);
    for (const char* kind :
         {"LINE", "ARC", "CIRCLE", "ELLIPSE", "SPLINE", "TEXT", "MTEXT", "DIMENSION", "POINT",
          "SOLID", "3DFACE", "RAY", "XLINE", "MLINE", "ATTDEF", "VIEWPORT"})
        EXPECT_EQ(got[kind], expected[kind]) << kind;
}

// The plan extents agree; the height of the box differs from save to save
// (the DXF exports too), so z is not compared.
TEST_F(DwgCorpus, ExtentsAgreeAcrossVersionsAndWithDxf) {
    cad::Drawing dxf2000 = LoadDxf("example_2000.dxf");
    cad::Drawing dxf2018 = LoadDxf("example_2018.dxf");
    for (const char* var : {"$EXTMIN", "$EXTMAX"}) {
        cad::Vec3 ref = HeaderPoint(dxf2018, var);
        cad::Vec3 ref2000 = HeaderPoint(dxf2000, var);
        EXPECT_TRUE(Near(ref2000.x, ref.x) && Near(ref2000.y, ref.y)) << var;
        for (const char* v : {"r13", "r14", "2000", "2004", "2007", "2010", "2013", "2018"}) {
            Loaded l = LoadDwg(std::string("example_") + v + ".dwg");
            ASSERT_TRUE(l.status.ok) << v << ": " << l.status.message;
            cad::Vec3 p = HeaderPoint(l.drawing, var);
            EXPECT_TRUE(Near(p.x, ref.x) && Near(p.y, ref.y))
                << v << " " << var << " " << p.x << "," << p.y;
        }
    }
}

TEST_F(DwgCorpus, TablesAndBlocksMatchTheDxf) {
    for (const char* v : {"2000", "2018"}) {
        cad::Drawing dxf = LoadDxf(std::string("example_") + v + ".dxf");
        Loaded l = LoadDwg(std::string("example_") + v + ".dwg");
        ASSERT_TRUE(l.status.ok) << l.status.message;
        auto layers = [](const cad::Drawing& d) {
            std::map<std::string, std::pair<int, std::string>> m;
            for (const auto& r : d.tables.layers.records)
                m[r.name] = {r.color.index, r.linetype};
            return m;
        };
        EXPECT_EQ(layers(l.drawing), layers(dxf)) << v;
        // Anonymous blocks (*D, *T, ...) are renumbered by whoever writes
        // them; their number per prefix must agree.
        auto names = [](const auto& records) {
            std::multiset<std::string> s;
            for (const auto& r : records) {
                bool anonymous = r.name.size() > 1 && r.name[0] == '*' &&
                                 r.name.find("_Space") == std::string::npos;
                s.insert(anonymous ? r.name.substr(0, 2) : r.name);
            }
            return s;
        };
        EXPECT_EQ(names(l.drawing.tables.linetypes.records), names(dxf.tables.linetypes.records))
            << v;
        EXPECT_EQ(names(l.drawing.tables.styles.records), names(dxf.tables.styles.records)) << v;
        EXPECT_EQ(names(l.drawing.blocks), names(dxf.blocks)) << v;
        // Dimension style variables: what the DXF states (it omits
        // defaults) the DWG reader finds with the same value.
        for (const auto& ds : dxf.tables.dimstyles.records) {
            const cad::DimStyle* mine = l.drawing.tables.dimstyles.Find(ds.name);
            ASSERT_NE(mine, nullptr) << ds.name;
            EXPECT_GT(mine->extra.size(), 40u) << ds.name;
            for (const auto& want : ds.extra) {
                if (want.code == 105 || want.code >= 1000)
                    continue;
                auto got = std::find_if(mine->extra.begin(), mine->extra.end(),
                                        [&](const cad::Tag& t) { return t.code == want.code; });
                ASSERT_NE(got, mine->extra.end()) << ds.name << " group " << want.code;
                EXPECT_EQ(got->value, want.value) << ds.name << " group " << want.code;
            }
        }
        const cad::HeaderVar* units = l.drawing.FindHeader("$INSUNITS");
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->values.at(0).AsInt(), dxf.FindHeader("$INSUNITS")->values.at(0).AsInt());
    }
}

// Entities the model has no kind for are kept and counted, never dropped.
TEST_F(DwgCorpus, UnknownKindsAreKeptAndReported) {
    Loaded l = LoadDwg("example_2018.dwg");
    ASSERT_TRUE(l.status.ok) << l.status.message;
    EXPECT_EQ(l.report.unknownEntities["3DSOLID"], 1u);
    EXPECT_EQ(l.report.unknownEntities["REGION"], 2u);
    // Objects not decoded are counted by kind (the style objects are decoded).
    EXPECT_FALSE(l.report.undecodedObjects.empty());
    for (const char* decoded : {"VISUALSTYLE", "MATERIAL", "SUN"})
        EXPECT_EQ(l.report.undecodedObjects.count(decoded), 0u) << decoded;
    EXPECT_EQ(l.report.undecodedObjects.count("LAYOUT"), 0u);
    // Layouts are decoded: their names and blocks reach the model.
    std::set<std::string> layouts;
    for (const auto& o : l.drawing.objects)
        if (o.dxfName == "LAYOUT")
            for (size_t i = 0; i + 1 < o.tags.size(); ++i)
                if (o.tags[i].code == 100 && o.tags[i].value == "AcDbLayout")
                    layouts.insert(o.tags[i + 1].value);
    EXPECT_EQ(layouts, (std::set<std::string>{"Model", "Layout1", "Layout2"}));
    // A named group keeps its members.
    size_t members = 0;
    for (const auto& o : l.drawing.objects)
        if (o.dxfName == "GROUP")
            for (const auto& t : o.tags)
                members += t.code == 340;
    EXPECT_EQ(members, 7u);
    std::size_t unknownInModel = 0;
    for (const auto& b : l.drawing.blocks)
        for (const auto& e : b.entities)
            if (auto* u = e.As<cad::UnknownEntity>()) {
                ++unknownInModel;
                EXPECT_NE(e.handle, 0u);
                EXPECT_FALSE(u->dxfName.empty());
            }
    std::size_t reported = 0;
    for (const auto& [k, n] : l.report.unknownEntities)
        reported += n;
    EXPECT_EQ(unknownInModel, reported);
}
