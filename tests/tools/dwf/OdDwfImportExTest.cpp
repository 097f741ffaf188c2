// OdDwfImportEx.exe run as the window runs it; what it writes is checked with
// ezdxf and counted against what dwfcheck reads from the same DWF.
#include "TestSupport.h"
#include "dwf/PackageWriter.h"
#include "dwf/W2dWriter.h"
#include <cad/Cad.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using cadtest::ProcessResult;
using cadtest::RunProgram;

const std::string kOcean = std::string(QUILLON_CORPUS_DIR) + "/dwf/ocean.dwf";
const std::string kDwfcheck = std::string(QUILLON_SOURCE_DIR) + "/../shared/tools/dwf/dwfcheck";

ProcessResult Import(const std::string& in, const std::string& out) {
    return RunProgram({ODDWFIMPORTEX_EXE, in, out});
}

bool OneLine(const std::string& s) {
    return !s.empty() && s.find('\n') == s.size() - 1;
}

// The number after "\"key\": " in dwfcheck's JSON totals.
long JsonCount(const std::string& json, const std::string& key) {
    std::size_t totals = json.find("\"w2d_totals\"");
    std::size_t at = json.find("\"" + key + "\":", totals);
    return at == std::string::npos ? -1 : std::stol(json.substr(at + key.size() + 3));
}

TEST(OdDwfImportEx, OceanKeepsEveryPrimitiveDwfcheckCounts) {
    if (!std::filesystem::exists(kOcean))
        GTEST_SKIP() << "corpus file absent: " << kOcean;
    cadtest::TempDir dir;
    std::string out = (dir / "ocean_海洋.dxf"); // the ezdxf helper splits at blanks
    ProcessResult r = Import(kOcean, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    long lines = 5280, polylines = 1697, contours = 357;
    if (std::filesystem::exists(kDwfcheck)) {
        ProcessResult check = RunProgram({kDwfcheck, "--compact", kOcean});
        ASSERT_EQ(check.exitCode, 0) << check.err;
        lines = JsonCount(check.out, "lines");
        polylines = JsonCount(check.out, "polylines");
        contours = JsonCount(check.out, "contour_sets");
    }
    std::map<std::string, cadtest::EzdxfFile> files;
    std::string why;
    if (!cadtest::EzdxfCheck({out}, files, why))
        GTEST_SKIP() << "ezdxf not available: " << why;
    const cadtest::EzdxfFile& f = files[out];
    ASSERT_TRUE(f.ok) << f.reason;
    EXPECT_EQ(f.errors, 0);
    EXPECT_EQ(f.counts.at("LINE"), lines);
    EXPECT_EQ(f.counts.at("LWPOLYLINE"), polylines);
    EXPECT_EQ(f.counts.at("HATCH"), contours);
    // The sheet is 11 x 8.5 inches; its drawing lies within it, in inches.
    ASSERT_TRUE(f.hasExtents);
    EXPECT_NEAR(f.ext[0], 0.3175, 1e-9);
    EXPECT_NEAR(f.ext[4], 8.465, 1e-9);
}

TEST(OdDwfImportEx, RefusalsLeaveNoFile) {
    cadtest::TempDir dir;
    std::string text = (dir / "plain.dwf");
    cadtest::WriteFile(text, "not a drawing at all");
    std::string encrypted = (dir / "locked.dwf");
    cadtest::WriteFile(encrypted,
                       "(DWF V00.55) L 1,1 2,2 (Encryption 'Password') L 3,3 4,4 (EndOfDWF)");
    struct Case {
        const char* what;
        std::string in, out;
        int exit;
        const char* reason;
    };
    const Case cases[] = {
        {"other output kind", text, (dir / "a.pdf"), 2, "must end in .dwg or .dxf"},
        {"not a DWF", text, (dir / "b.dxf"), 1, "not a DWF file"},
        {"missing input", (dir / "none.dwf"), (dir / "c.dxf"), 1, "cannot open"},
        {"encrypted stream", encrypted, (dir / "d.dxf"), 1,
         "an encrypted (password-protected) DWF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessResult r = Import(c.in, c.out);
        EXPECT_EQ(r.exitCode, c.exit);
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(c.out));
    }
    EXPECT_EQ(RunProgram({ODDWFIMPORTEX_EXE, text}).exitCode, 2);
}

// A sheet with a PNG image (readable form) and an RGB image (binary form),
// written with an independent ZIP writer; dwfcheck reads it to its end.
TEST(OdDwfImportEx, RastersBecomeImagesWithTheirPicturesBeside) {
    cadtest::TempDir dir;
    std::string out = (dir / "plan.dxf");
    ProcessResult r =
        Import(std::string(QUILLON_SOURCE_DIR) + "/tests/tools/dwf/fixtures/images.dwf", out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    for (const char* png : {"plan_1.png", "plan_2.png"}) {
        std::string bytes = cadtest::ReadFile((dir / png));
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << png;
    }
    std::map<std::string, cadtest::EzdxfFile> files;
    std::string why;
    if (!cadtest::EzdxfCheck({out}, files, why))
        GTEST_SKIP() << "ezdxf not available: " << why;
    EXPECT_TRUE(files[out].ok) << files[out].reason;
    EXPECT_EQ(files[out].errors, 0);
    EXPECT_EQ(files[out].fixes, 0);
    EXPECT_EQ(files[out].counts["IMAGE"], 2);
    EXPECT_EQ(files[out].counts["LINE"], 1);

    // A picture the section lays on the paper lies over its extents (mm on paper).
    std::string scan = (dir / "scan.dxf");
    r = Import(std::string(QUILLON_SOURCE_DIR) + "/tests/tools/dwf/fixtures/overlay.dwf", scan);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(cadtest::FileExists((dir / "scan_1.png")));
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDxf(scan, d));
    const cad::Image* overlay = nullptr;
    for (const auto& e : d.ModelSpace().entities)
        if (e.As<cad::Image>())
            overlay = e.As<cad::Image>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_NEAR(overlay->insert.x, 10, 1e-9);
    EXPECT_NEAR(overlay->insert.y, 20, 1e-9);
    EXPECT_NEAR(overlay->uVector.x * overlay->sizeU, 50, 1e-9);
    EXPECT_NEAR(overlay->vVector.y * overlay->sizeV, 50, 1e-9);

    // A refused output takes its pictures with it.
    cadtest::TempDir other;
    std::string blocked = (other / "no such folder/plan.dxf");
    r = Import(std::string(QUILLON_SOURCE_DIR) + "/tests/tools/dwf/fixtures/images.dwf", blocked);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(cadtest::FileNamesIn(other.Path()).empty());
}

// A DWG output: written by the DWG writer in the newest version it holds, and read
// by the independent reader.
TEST(OdDwfImportEx, DwgOutputIsADwgTheIndependentReaderReads) {
    if (!std::filesystem::exists(kOcean))
        GTEST_SKIP() << "corpus file absent: " << kOcean;
    cadtest::TempDir dir;
    std::string out = (dir / "ocean.dwg");
    ProcessResult r = Import(kOcean, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(cadtest::ReadFile(out).substr(0, 6), "AC1032");
    const std::string dwgread =
        std::string(QUILLON_SOURCE_DIR) + "/../shared/tools/libredwg/dwgread";
    if (!std::filesystem::exists(dwgread))
        GTEST_SKIP() << "LibreDWG absent: " << dwgread;
    ProcessResult read = RunProgram({dwgread, "-v2", out});
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.err.find("ERROR:"), std::string::npos) << read.err.substr(0, 400);
}

dwf::SheetPart Sheet(const std::string& title, bool cut, const char* units = "mm") {
    dwf::w2d::Writer w;
    w.SetLayer(1, "Walls");
    for (int i = 0; i < 20; ++i)
        w.Line({i * 100, 0}, {i * 100, 1000});
    std::vector<std::uint8_t> bytes = w.Finish();
    if (cut)
        bytes.resize(bytes.size() / 2);
    dwf::SheetPart s;
    s.title = title;
    s.paperUnits = units;
    s.paperWidth = 100;
    s.paperHeight = 100;
    s.logicalToPaper = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    s.w2d = std::move(bytes);
    return s;
}

TEST(OdDwfImportEx, SheetsSideBySideAndBrokenStreamsSaid) {
    cadtest::TempDir dir;
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(dwf::WritePackage({Sheet("First", false), Sheet("Second: cut", true, "in")}, {},
                                  bytes, error))
        << error;
    std::string in = (dir / "two.dwf"), out = (dir / "two.dxf");
    cadtest::WriteFile(in, std::string(bytes.begin(), bytes.end()));
    ProcessResult r = Import(in, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(OneLine(r.out)) << r.out;
    EXPECT_NE(r.out.find("\"Second: cut\" stream 1 breaks off"), std::string::npos) << r.out;

    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDxf(out, d));
    const cad::Block* second = d.FindBlock("Second_ cut");
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->entities.size(), 0u);
    EXPECT_LT(second->entities.size(), 20u);
    const auto& ms = d.ModelSpace().entities;
    ASSERT_EQ(ms.size(), 21u);
    const cad::Insert* ref = ms.back().As<cad::Insert>();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->blockName, "Second_ cut");
    // The first sheet spans x 0..190: the second starts a tenth of that further.
    EXPECT_NEAR(ref->insert.x, 190 + 19, 1e-9);
    // Its paper is in inches, the first sheet's in millimetres: scaled to them.
    EXPECT_DOUBLE_EQ(ref->scale.x, 25.4);
    EXPECT_DOUBLE_EQ(ref->scale.y, 25.4);
    EXPECT_EQ(ms[0].layer, "Walls");
    EXPECT_NE(d.tables.layers.Find("Walls"), nullptr);
}

} // namespace
