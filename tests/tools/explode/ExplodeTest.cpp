// What R12 (and the DWG writer's R13/R14) cannot hold is taken apart into what it draws:
// solids into their edges, proxies into the primitives of their graphics. A page of
// the result has the source's extents; the note names what was exploded, and damaged
// proxy graphics are named by the converters.
#include "CorpusFiles.h"
#include "FileContents.h"
#include "IndependentReaders.h"
#include "OdCopyEx/CopyCommand.h"
#include "OdPdfExportEx/ExportCommand.h"
#include "ProxyFixture.h"
#include "TempDir.h"
#include "acis/ModelerData.h"

#include <cad/Cad.h>
#include <cad/DxfStreamWriter.h>
#include <cad/dwg/WriteDwg.h>
#include <cad/proxy/ProxyEntity.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/Renderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using cad::Drawing;
using cad::Version;

cadrender::Box RenderExtents(const Drawing& d) {
    cadrender::PangoMeasurer measurer;
    return cadrender::RenderModelSpace(d, measurer, {}).extents;
}

void ExpectSameExtents(const cadrender::Box& got, const cadrender::Box& want) {
    ASSERT_TRUE(want.Valid());
    ASSERT_TRUE(got.Valid());
    // Curves down-converted to polylines run through points on the curve: a thousandth of
    // the drawing's size covers where a vertex misses a curve's extreme.
    const double tol = 1e-3 * std::hypot(want.maxX - want.minX, want.maxY - want.minY);
    EXPECT_NEAR(got.minX, want.minX, tol);
    EXPECT_NEAR(got.minY, want.minY, tol);
    EXPECT_NEAR(got.maxX, want.maxX, tol);
    EXPECT_NEAR(got.maxY, want.maxY, tol);
}

std::size_t CountOf(const Drawing& d, const std::function<bool(const std::string&)>& kind) {
    std::size_t n = 0;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            n += kind(e.DxfName());
    return n;
}

// The drawing with only those model-space entities `keep` accepts.
Drawing Only(Drawing d, const std::function<bool(const std::string&)>& keep) {
    std::erase_if(d.ModelSpace().entities,
                  [&](const cad::Entity& e) { return !keep(e.DxfName()); });
    return d;
}

struct Target {
    const char* name;
    bool dwg;
    Version version;
};

// `d` written for `t` and read back; `converted` gets the writer's note of kinds changed.
Drawing WrittenAndRead(const Drawing& d, const Target& t, const std::string& path,
                       std::map<std::string, std::size_t>& converted,
                       std::map<std::string, std::size_t>* dropped = nullptr) {
    if (t.dwg) {
        cad::dwg::WriteNote note;
        EXPECT_TRUE(cad::dwg::WriteDwg(d, t.version, path, note).ok) << t.name;
        converted = note.converted;
        if (dropped)
            *dropped = note.dropped;
    } else {
        cad::DxfWriteOptions opt;
        opt.version = t.version;
        cad::DxfWriteReport report;
        EXPECT_TRUE(cad::WriteDxf(d, path, opt, &report).ok) << t.name;
        converted = report.converted;
        if (dropped)
            *dropped = report.dropped;
    }
    Drawing back;
    EXPECT_TRUE(cad::ReadDrawingFile(path, back).ok) << t.name;
    return back;
}

// An independent reading of a DWG we wrote: dwgread's verdict, and dwg2dxf's DXF drawn
// with the extents of ours. Says so when the tools are absent.
void CheckIndependently(const std::string& dwg, Version v, const cadrender::Box& want,
                        const std::string& work) {
    const ReaderVerdict verdict = Dwgread(dwg);
    if (!verdict.available || !HaveDwg2Dxf()) {
        std::cout << "[ SKIPPED  ] dwgread/dwg2dxf absent: " << dwg << " not read independently\n";
        return;
    }
    EXPECT_EQ(DwgreadFaults(dwg, v), "") << dwg;
    const std::string dxf = work + "/peer.dxf";
    ASSERT_EQ(Dwg2Dxf(dwg, dxf), 0) << dwg;
    Drawing peer;
    ASSERT_TRUE(cad::ReadDrawingFile(dxf, peer).ok) << dxf;
    ExpectSameExtents(RenderExtents(peer), want);
}

bool IsSolid(const std::string& k) {
    return cad::acis::IsModelerKind(k);
}
bool IsProxy(const std::string& k) {
    return k == cad::proxy::kProxyEntityName;
}

TEST(ExplodeForOldTargets, CorpusSolidsBecomeTheirEdgesInR12) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not present at " << QUILLON_CORPUS_DIR;
    const char* sources[] = {"dwg/example_r13.dwg",  "dwg/example_r14.dwg",  "dwg/example_2000.dwg",
                             "dwg/example_2004.dwg", "dwg/example_2007.dwg", "dwg/example_2010.dwg",
                             "dwg/example_2013.dwg", "dwg/example_2018.dwg", "dxf/example_r14.dxf",
                             "dxf/example_2000.dxf", "dxf/example_2018.dxf"};
    const Target targets[] = {{"R12 DXF", false, Version::AC1009},
                              {"R12 DWG", true, Version::AC1009}};
    test_support::TempDir tmp;
    for (const char* src : sources) {
        SCOPED_TRACE(src);
        Drawing full;
        ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/" + src, full).ok);
        const Drawing solids = Only(std::move(full), IsSolid);
        ASSERT_GT(CountOf(solids, IsSolid), 0u);
        const cadrender::Box want = RenderExtents(solids);
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            const std::string out = tmp / (std::string("solids") + (t.dwg ? ".dwg" : ".dxf"));
            std::map<std::string, std::size_t> converted;
            const Drawing back = WrittenAndRead(solids, t, out, converted);
            EXPECT_EQ(CountOf(back, IsSolid), 0u);
            EXPECT_GT(converted["3DSOLID (exploded)"] + converted["REGION (exploded)"] +
                          converted["BODY (exploded)"],
                      0u);
            ExpectSameExtents(RenderExtents(back), want);
            if (t.dwg)
                CheckIndependently(out, t.version, want, tmp.Path());
        }
    }
}

TEST(ExplodeForOldTargets, ProxiesBecomeWhatTheirGraphicsDraw) {
    // What each fixture's primitives become, in every target: circles and arcs (one of
    // them clockwise), texts, a filled polygon, a mesh and a shell; a polyline with arcs.
    // Entities cannot be clipped: the first fixture's clip boundary is named as left out.
    struct Fixture {
        const char* name;
        std::map<std::string, std::size_t> kinds;
        std::size_t clips;
    };
    const Fixture fixtures[] = {
        {"proxy_entity.dxf",
         {{"ARC", 2}, {"CIRCLE", 3}, {"TEXT", 4}, {"SOLID", 1}, {"3DFACE", 3}},
         1},
        {"proxy_lwpolyline.dxf", {{"POLYLINE", 1}}, 0}};
    const Target targets[] = {{"R12 DXF", false, Version::AC1009},
                              {"R12 DWG", true, Version::AC1009},
                              {"R13 DWG", true, Version::AC1012},
                              {"R14 DWG", true, Version::AC1014}};
    test_support::TempDir tmp;
    for (const auto& [fixture, kinds, clips] : fixtures) {
        SCOPED_TRACE(fixture);
        Drawing src;
        ASSERT_TRUE(cad::ReadDrawingFile(std::string(PROXY_FIXTURE_DIR) + "/" + fixture, src).ok);
        ASSERT_GT(CountOf(src, IsProxy), 0u);
        const cadrender::Box want = RenderExtents(src);
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            const std::string out = tmp / (std::string("proxy") + (t.dwg ? ".dwg" : ".dxf"));
            std::map<std::string, std::size_t> converted, dropped;
            const Drawing back = WrittenAndRead(src, t, out, converted, &dropped);
            EXPECT_EQ(CountOf(back, IsProxy), 0u);
            EXPECT_EQ(converted["ACAD_PROXY_ENTITY (exploded)"], CountOf(src, IsProxy));
            EXPECT_EQ(dropped["ACAD_PROXY_ENTITY clip boundary"], clips);
            for (const auto& [kind, n] : kinds)
                EXPECT_EQ(CountOf(back, [&](const std::string& k) { return k == kind; }), n)
                    << kind;
            ExpectSameExtents(RenderExtents(back), want);
            if (t.dwg)
                CheckIndependently(out, t.version, want, tmp.Path());
        }
    }
}

// Entities by block, kind and layer.
std::map<std::string, std::size_t> KindsOnLayers(const Drawing& d) {
    std::map<std::string, std::size_t> n;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            ++n[b.name + ": " + e.DxfName() + " on " + std::string(e.layer)];
    return n;
}

// A proxy fed to a streamed DXF is taken apart as in a whole drawing: its primitives on
// the layers its graphics name (by their index in the drawing's table).
TEST(ExplodeForOldTargets, StreamedProxyGoesOnTheLayersItsGraphicsName) {
    test_support::TempDir tmp;
    Drawing src;
    ASSERT_TRUE(cad::ReadDrawingFile(proxytest::FixturePath(), src).ok);
    const cad::Entity proxy = *proxytest::FindProxy(src);
    std::map<std::string, std::size_t> converted;
    const Drawing whole =
        WrittenAndRead(src, {"R12 DXF", false, Version::AC1009}, tmp / "whole.dxf", converted);
    std::erase_if(src.ModelSpace().entities,
                  [](const cad::Entity& e) { return IsProxy(e.DxfName()); });
    cad::DxfStreamWriter out(tmp / "streamed.dxf", {Version::AC1009, false});
    ASSERT_TRUE(out.Begin(src).ok);
    ASSERT_TRUE(out.Entity(proxy).ok);
    cad::DxfWriteReport report;
    ASSERT_TRUE(out.End(&report).ok);
    EXPECT_EQ(report.converted["ACAD_PROXY_ENTITY (exploded)"], 1u);
    Drawing streamed;
    ASSERT_TRUE(cad::ReadDrawingFile(tmp / "streamed.dxf", streamed).ok);
    EXPECT_EQ(KindsOnLayers(streamed), KindsOnLayers(whole));
    // The graphics do move primitives onto another layer than the proxy's.
    std::set<std::string> layers;
    for (const cad::Block& b : whole.blocks)
        for (const cad::Entity& e : b.entities)
            layers.insert(std::string(e.layer));
    EXPECT_GT(layers.size(), 1u);
}

// The box fixture (10..20 x 10..20) as a 3DSOLID kept in the binary form alone; `unknown`
// renames its face records, which no text form then has a keyword for.
Drawing BinaryBox(bool unknown) {
    std::string sab = test_support::ReadFile(std::string(ACIS_FIXTURES) + "/box.sab");
    for (std::size_t at = 0; unknown && (at = sab.find("\x04"
                                                       "face",
                                                       at)) != std::string::npos;)
        sab[at += 2] = 'x';
    cad::UnknownEntity u{"3DSOLID", {cad::Tag(100, "AcDbModelerGeometry"), cad::Tag(70, 1)}};
    u.modelerData = std::move(sab);
    cad::Entity e;
    e.data = std::move(u);
    Drawing d;
    d.ModelSpace().entities.push_back(std::move(e));
    return d;
}

TEST(ExplodeForOldTargets, R13AndR14GiveTheEdgesOfABodyTheyCannotHold) {
    const Target targets[] = {{"R13 DXF", false, Version::AC1012},
                              {"R14 DXF", false, Version::AC1014},
                              {"R13 DWG", true, Version::AC1012},
                              {"R14 DWG", true, Version::AC1014},
                              {"2000 DXF", false, Version::AC1015}};
    test_support::TempDir tmp;
    for (bool unknown : {false, true}) {
        SCOPED_TRACE(unknown ? "no text form" : "converts to text");
        const Drawing src = BinaryBox(unknown);
        const cadrender::Box want = RenderExtents(src);
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            const std::string out = tmp / (std::string("box") + (t.dwg ? ".dwg" : ".dxf"));
            std::map<std::string, std::size_t> converted;
            const Drawing back = WrittenAndRead(src, t, out, converted);
            // From 2000 on the body is not taken apart (a DXF names it left out instead).
            const bool exploded = unknown && t.version < Version::AC1015;
            EXPECT_EQ(CountOf(back, IsSolid), unknown ? 0u : 1u);
            EXPECT_EQ(converted["3DSOLID (exploded)"], exploded ? 1u : 0u);
            if (unknown && !exploded)
                continue;
            EXPECT_EQ(CountOf(back, [](const std::string& k) { return k == "LINE"; }),
                      exploded ? 12u : 0u);
            ExpectSameExtents(RenderExtents(back), want);
        }
    }
}

// The proxy fixture with its graphics claiming more records than they hold.
std::string DamagedFixture(const test_support::TempDir& tmp) {
    Drawing d;
    EXPECT_TRUE(cad::ReadDrawingFile(proxytest::FixturePath(), d).ok);
    for (cad::Entity& e : d.ModelSpace().entities)
        if (IsProxy(e.DxfName())) {
            auto& u = std::get<cad::UnknownEntity>(e.data);
            cad::proxy::ProxyEntity p = proxytest::ProxyOf(e);
            proxytest::PutRL(p.graphics, 4, 1000);
            u.tags = cad::proxy::ToGroups(p);
        }
    const std::string path = tmp / "damaged.dxf";
    cad::DxfWriteOptions opt;
    opt.version = Version::AC1032;
    EXPECT_TRUE(cad::WriteDxf(d, path, opt).ok);
    return path;
}

TEST(ExplodeForOldTargets, DamagedProxyGraphicsAreNamedByTheConverters) {
    test_support::TempDir tmp;
    const std::string damaged = DamagedFixture(tmp);
    const std::string kNamed = "proxy graphics damaged, drawn only up to the damage: "
                               "ACAD_PROXY_ENTITY x1 (";
    struct Case {
        const char* what;
        std::string input;
        bool named;
    };
    const Case cases[] = {{"damaged", damaged, true}, {"sound", proxytest::FixturePath(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* word : {"ACAD12", "ACAD2018"})
            for (const char* format : {"dxf", "dwg"}) {
                SCOPED_TRACE(std::string(word) + " " + format);
                odcopy::CopyCommand cmd;
                cmd.input = c.input;
                cmd.output = tmp / (std::string("copy.") + format);
                cmd.versionWord = word;
                cmd.format = format;
                std::string error, note;
                ASSERT_EQ(odcopy::RunCopyCommand(cmd, error, note), 0) << error;
                EXPECT_EQ(note.find(kNamed) != std::string::npos, c.named) << note;
                fs::remove(cmd.output);
            }
        odpdf::ExportCommand pdf;
        pdf.input = c.input;
        pdf.output = tmp / "page.pdf";
        std::string error, note;
        ASSERT_EQ(odpdf::RunExportCommand(pdf, error, note), 0) << error;
        EXPECT_EQ(note.find(kNamed) != std::string::npos, c.named) << note;
        fs::remove(pdf.output);
    }
}

} // namespace
