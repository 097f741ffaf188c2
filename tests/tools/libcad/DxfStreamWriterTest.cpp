// Writing without a deep copy: the streamed ENTITIES section (DxfStreamWriter) and
// WriteDxf of a drawing given up by its caller.
#include "TestSupport.h"
#include <cad/Cad.h>
#include <cad/DxfStreamWriter.h>
#if __has_include(<cad/dwg/WriteDwg.h>)
#include <cad/dwg/WriteDwg.h>
#define HAVE_DWG_WRITER 1
#endif
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using cad::Version;

cad::Entity Make(cad::EntityData data, const std::string& layer = "0") {
    cad::Entity e;
    e.layer = layer;
    e.data = std::move(data);
    return e;
}

// What a producer has before its entities: a layer, a block, one entity of its own.
cad::Drawing Frame() {
    cad::Drawing d;
    cad::Layer walls;
    walls.name = "Walls";
    d.tables.layers.records.push_back(walls);
    d.ModelSpace().entities.push_back(Make(cad::Circle{{0, 0, 0}, 9}));
    d.PaperSpace();
    cad::Block& mark = d.AddBlock("MARK");
    mark.entities.push_back(Make(cad::Line{{-1, 0, 0}, {1, 0, 0}}));
    return d;
}

std::vector<cad::Entity> Fed() {
    cad::Text t;
    t.insert = {1, 2, 0};
    t.value = "fed";
    cad::Insert ins;
    ins.blockName = "MARK";
    ins.insert = {5, 5, 0};
    cad::Entity withAttrib = Make(ins);
    cad::Attrib a;
    a.tag = "NO";
    a.value = "7";
    withAttrib.As<cad::Insert>()->attribs.push_back(Make(a));
    cad::Polyline pl;
    pl.flags = 8;
    pl.vertices.resize(2);
    pl.vertices[1].position = {1, 1, 1};
    return {Make(cad::Line{{0, 0, 0}, {3, 4, 0}}, "Walls"), Make(t), withAttrib,
            Make(cad::LwPolyline{{{0, 0}, {2, 0}, {2, 2}}, 1}), Make(pl)};
}

// DXF names of model space, in order.
std::vector<std::string> Kinds(const cad::Drawing& d) {
    std::vector<std::string> out;
    for (const cad::Entity& e : d.FindBlock("*Model_Space")->entities)
        out.push_back(e.DxfName());
    return out;
}

TEST(DxfStreamWriter, FedEntitiesReadBackAfterTheDrawingsOwnInEveryForm) {
    struct Case {
        Version version;
        bool binary;
        std::vector<std::string> kinds; // as read back
        std::size_t converted;          // kinds the version could not hold
    };
    const std::vector<std::string> modern = {"CIRCLE", "LINE",       "TEXT",
                                             "INSERT", "LWPOLYLINE", "POLYLINE"};
    const std::vector<std::string> r12 = {"CIRCLE", "LINE",     "TEXT",
                                          "INSERT", "POLYLINE", "POLYLINE"};
    const Case cases[] = {{Version::AC1032, false, modern, 0},
                          {Version::AC1032, true, modern, 0},
                          {Version::AC1015, false, modern, 0},
                          {Version::AC1009, false, r12, 1},
                          {Version::AC1009, true, r12, 1}};
    cadtest::TempDir dir;
    std::vector<std::string> ascii;
    for (const Case& c : cases) {
        const std::string path =
            dir / (std::string(cad::VersionName(c.version)) + (c.binary ? "_bin.dxf" : ".dxf"));
        SCOPED_TRACE(path);
        cad::DxfStreamWriter out(path, {c.version, c.binary});
        ASSERT_TRUE(out.Begin(Frame()));
        for (cad::Entity& e : Fed())
            ASSERT_TRUE(out.Entity(std::move(e)));
        EXPECT_FALSE(cadtest::FileExists(path)) << "visible before End";
        cad::DxfWriteReport report;
        ASSERT_TRUE(out.End(&report));
        EXPECT_EQ(report.converted.size(), c.converted);

        cad::Drawing back;
        ASSERT_TRUE(cad::ReadDxf(path, back));
        EXPECT_EQ(Kinds(back), c.kinds);
        EXPECT_EQ(back.FindBlock("*Model_Space")->entities[1].layer, "Walls");
        const cad::Entity& ins = back.FindBlock("*Model_Space")->entities[3];
        ASSERT_EQ(ins.As<cad::Insert>()->attribs.size(), 1u);
        EXPECT_EQ(ins.As<cad::Insert>()->attribs[0].As<cad::Attrib>()->value, "7");
        if (c.version == Version::AC1009)
            continue;
        // Every handle is one of its own and below the seed the header was given at End.
        const cad::HeaderVar* seed = back.FindHeader("$HANDSEED");
        ASSERT_TRUE(seed && !seed->values.empty());
        const cad::Handle limit = cad::ParseHandle(seed->values[0].value);
        std::set<cad::Handle> seen;
        for (const cad::Entity& e : back.FindBlock("*Model_Space")->entities) {
            EXPECT_TRUE(e.handle != 0 && e.handle < limit) << e.DxfName();
            EXPECT_TRUE(seen.insert(e.handle).second) << e.DxfName();
        }
        for (const cad::Object& o : back.objects)
            EXPECT_TRUE(seen.insert(o.handle).second) << o.dxfName;
        if (!c.binary)
            ascii.push_back(path);
    }
    std::map<std::string, cadtest::EzdxfFile> ez;
    std::string why;
    if (!cadtest::EzdxfCheck(ascii, ez, why))
        GTEST_SKIP() << why;
    for (const std::string& f : ascii) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(ez[f].ok) << ez[f].reason;
        EXPECT_EQ(ez[f].errors, 0);
        EXPECT_EQ(ez[f].counts["INSERT"], 1);
        EXPECT_EQ(ez[f].counts["CIRCLE"], 1);
    }
}

TEST(DxfStreamWriter, FailuresLeaveNoFileAndLeftOutsAreNamed) {
    cadtest::TempDir dir;
    const std::string path = dir / "out.dxf";
    {
        cad::DxfStreamWriter out(path, {});
        EXPECT_FALSE(out.Entity(Make(cad::Line{})));
        EXPECT_FALSE(out.End());
        ASSERT_TRUE(out.Begin(Frame()));
        ASSERT_TRUE(out.Entity(Make(cad::Line{})));
    } // never ended
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was left behind";

    cad::DxfStreamWriter out(path, {});
    ASSERT_TRUE(out.Begin(Frame()));
    cad::Insert lost;
    lost.blockName = "NOWHERE";
    ASSERT_TRUE(out.Entity(Make(lost)));
    cad::DxfWriteReport report;
    ASSERT_TRUE(out.End(&report));
    EXPECT_EQ(report.dropped["INSERT"], 1u);
    EXPECT_FALSE(out.End()) << "a second End";

    EXPECT_FALSE(cad::DxfStreamWriter(dir / "no/such/folder.dxf", {}).Begin(Frame()));
}

// The drawing a caller gives up is prepared where it is; the file must not differ.
TEST(DxfWriter, AGivenUpDrawingIsWrittenAsACopiedOne) {
    const auto files = cadtest::CorpusDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus DXF folder absent";
    cadtest::TempDir dir;
    for (const std::string& f : files) {
        cad::Drawing d;
        if (!cad::ReadDxf(f, d))
            continue;
        for (Version v : {d.version, Version::AC1009, Version::AC1015}) {
            SCOPED_TRACE(f + " as " + std::string(cad::VersionName(v)));
            const std::string copied = dir / "copied.dxf", given = dir / "given.dxf";
            cad::DxfWriteReport r1, r2;
            ASSERT_TRUE(cad::WriteDxf(d, copied, {v, false}, &r1));
            ASSERT_TRUE(cad::WriteDxf(cad::Drawing(d), given, {v, false}, &r2));
            EXPECT_TRUE(cadtest::ReadFile(copied) == cadtest::ReadFile(given));
            EXPECT_EQ(r1.converted, r2.converted);
            EXPECT_EQ(r1.dropped, r2.dropped);
        }
    }
}

#ifdef HAVE_DWG_WRITER
TEST(DwgWriter, AGivenUpDrawingIsWrittenAsACopiedOne) {
    const auto files = cadtest::CorpusDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus DXF folder absent";
    for (const std::string& f : files) {
        cad::Drawing d;
        if (!cad::ReadDxf(f, d))
            continue;
        for (Version v : {Version::AC1015, Version::AC1032}) {
            SCOPED_TRACE(f + " as " + std::string(cad::VersionName(v)));
            std::vector<std::uint8_t> copied, given;
            cad::dwg::WriteNote n1, n2;
            const bool ok = cad::dwg::WriteDwgBuffer(d, v, copied, n1).ok;
            ASSERT_EQ(cad::dwg::WriteDwgBuffer(cad::Drawing(d), v, given, n2).ok, ok);
            EXPECT_TRUE(copied == given);
            EXPECT_EQ(n1.written, n2.written);
            EXPECT_EQ(n1.unowned, n2.unowned);
            EXPECT_EQ(n1.leftOut, n2.leftOut);
        }
    }
}
#endif

} // namespace
