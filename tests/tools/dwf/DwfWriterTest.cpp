// The writer side of libdwf (W2D stream, ZIP, package), read back by
// independent readers: dwfcheck for streams and packages, Python's zipfile
// for the archive. Tests needing an absent reader skip, saying so.
#include "TestSupport.h"
#include "dwf/PackageWriter.h"
#include "dwf/W2dWriter.h"
#include "archive/ZipWriter.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using dwf::w2d::LogicalPoint;
const std::string kDwfcheck = std::string(QUILLON_SOURCE_DIR) + "/../shared/tools/dwf/dwfcheck";

// The number after "\"key\":" in the first "counts" (or "w2d_totals") object of dwfcheck's JSON.
long JsonCount(const std::string& json, const std::string& key, const char* group = "\"counts\"") {
    const std::size_t from = json.find(group);
    const std::size_t at = json.find("\"" + key + "\":", from);
    return from == std::string::npos || at == std::string::npos
               ? -1
               : std::stol(json.substr(at + key.size() + 3));
}

std::string Write(const cadtest::TempDir& dir, const std::string& name,
                  const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir / name);
    cadtest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

cadtest::ProcessResult Dwfcheck(const std::string& path) {
    return cadtest::RunProgram({kDwfcheck, "--compact", path});
}

// Every primitive kind in the forms the writer picks between (16/32-bit,
// short and extended counts, split and readable fallbacks), each counted by
// the writer and by dwfcheck.
TEST(W2dWriter, DwfcheckReadsEveryFormToTheEndAndCountsWhatWasWritten) {
    if (!std::filesystem::exists(kDwfcheck))
        GTEST_SKIP() << "dwfcheck absent: " << kDwfcheck;
    dwf::w2d::Writer w;
    w.DefineUnits("mm", {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1, 0, 1000, 1000, 0, 1});
    w.DefineView({0, 0}, {1 << 30, 1 << 30});
    w.SetColorMap(std::vector<dwf::w2d::Rgba>(256));
    w.SetLayer(1, "walls");
    w.SetColor({255, 0, 0, 255});
    w.SetLineWeight(40);
    w.Line({100, 100}, {200, 200});         // 16-bit
    w.Line({100, 100}, {1 << 29, 1 << 29}); // 32-bit
    std::vector<LogicalPoint> many, huge;
    for (int i = 0; i < 300; ++i) // extended count
        many.push_back({1000 + i * 50000, 5000 + (i % 2) * 70000});
    for (int i = 0; i < 70000; ++i) // past the binary count: split
        huge.push_back({2000 + i, 3000 + (i % 3)});
    w.Polyline(many);
    w.Polyline(huge);
    w.SetLayer(2, "2 fills, 中文");
    w.SetColorIndex(5);
    w.SetFill(true);
    const std::vector<std::vector<LogicalPoint>> holes = {
        {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {{100, 100}, {200, 100}, {200, 200}}};
    w.ContourSet(holes);
    w.ContourSet(std::vector<std::vector<LogicalPoint>>{many});
    w.ContourSet(std::vector<std::vector<LogicalPoint>>{huge, holes[1]}); // readable form
    w.SetFill(false);
    w.Circle({50000, 50000}, 300);     // 16-bit
    w.Circle({50000, 50000}, 3000000); // 32-bit radius
    w.CircleArc({50000, 50000}, 30000, 0, 16384);
    w.Ellipse({60000, 60000}, 3000, 1000, 0, 0, 8192);
    w.Ellipse({60000, 60000}, 3000, 1000, 100, 30000, 8192);
    dwf::w2d::TextFont f;
    f.name = "Noto Sans CJK SC";
    f.height = 500;
    f.rotation = dwf::w2d::AngleUnits(0.5);
    w.SetFont(f);
    w.Text({100, 100}, "plain");
    w.Text({100, 200}, "it's a \\ path");
    w.Text({100, 300}, "中文 text 𝄞");
    w.SetLayer(1, "walls");
    w.SetLinePattern(2);
    const std::int32_t dash[] = {10, 5};
    w.SetDashPattern(100, dash);
    w.Line({1, 1}, {2, 2});
    const dwf::w2d::Counts counted = w.Counted();

    cadtest::TempDir dir;
    const cadtest::ProcessResult r = Dwfcheck(Write(dir, "all.w2d", w.Finish()));
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("\"read_ok\":true"), std::string::npos);
    EXPECT_EQ(JsonCount(r.out, "unknown_opcodes"), 0);
    const std::pair<const char*, std::size_t> expected[] = {
        {"lines", counted.lines},
        {"polylines", counted.polylines},
        {"contour_sets", counted.contourSets},
        {"circles", counted.circles},
        {"circular_arcs", counted.circularArcs},
        {"ellipses", counted.ellipses},
        {"elliptical_arcs", counted.ellipticalArcs},
        {"text", counted.texts},
        {"distinct_layers", counted.layers},
        {"layer_changes", counted.layerChanges},
        {"color_changes", counted.colorChanges},
    };
    for (auto [key, n] : expected)
        EXPECT_EQ(JsonCount(r.out, key), long(n)) << key;
    EXPECT_EQ(counted.lines, 3u);
    EXPECT_EQ(counted.polylines, 3u); // 300 points, and 70000 in two pieces
    EXPECT_EQ(counted.contourSets, 3u);
    EXPECT_EQ(counted.layers, 2u);
}

TEST(W2dWriter, AttributesThatChangeNothingWriteNothing) {
    dwf::w2d::Writer a, b;
    for (dwf::w2d::Writer* w : {&a, &b}) {
        w->SetLayer(3, "x");
        w->SetColor({1, 2, 3, 255});
        w->SetLineWeight(7);
        w->SetFill(false); // the default
    }
    b.SetLayer(3, "x");
    b.SetColor({1, 2, 3, 255});
    b.SetLineWeight(7);
    b.SetLinePattern(1);
    EXPECT_EQ(a.Finish(), b.Finish());
}

TEST(W2dWriter, StringsAreQuotedSoThatBinaryOperandsEndWhereTheyShould) {
    const std::pair<const char*, const char*> cases[] = {
        {"A", "'A'"},
        {"two words", "'two words'"},
        {"it's", "'it\\'s'"},
        {"a\\b", "'a\\\\b'"},
        {"中", "\"4E2D\""},
        {"\xF0\x9D\x84\x9E", "\"D834DD1E\""},                  // a surrogate pair
        {"tab\there", "\"00740061006200090068006500720065\""}, // control characters too
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(dwf::w2d::EncodeString(in), out) << in;
}

TEST(W2dWriter, AnglesWrapIntoTheFormatsTurn) {
    EXPECT_EQ(dwf::w2d::AngleUnits(0), 0);
    EXPECT_EQ(dwf::w2d::AngleUnits(3.14159265358979323846), 32768);
    EXPECT_EQ(dwf::w2d::AngleUnits(-3.14159265358979323846 / 2), 49152);
    EXPECT_EQ(dwf::w2d::AngleUnits(2 * 3.14159265358979323846), 0);
}

// Python's zipfile checks each entry's CRC and sizes as it reads.
TEST(ZipWriter, AnIndependentReaderFindsEveryEntryIntact) {
    std::vector<std::uint8_t> big(200000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = std::uint8_t((i * 7919) >> 3);
    archive::ZipWriter zip("(DWF V06.00)", 1700000000);
    ASSERT_TRUE(zip.Add("stored.txt", "kept as it is", archive::ZipWriter::Method::Stored));
    ASSERT_TRUE(zip.Add("dir/deflated.bin", big));
    ASSERT_TRUE(zip.Add("empty", std::string_view()));
    EXPECT_FALSE(zip.Add("stored.txt", "twice")) << "a name is there once";
    EXPECT_FALSE(zip.Add("", "nameless"));
    cadtest::TempDir dir;
    const std::string path = Write(dir, "a.zip", zip.Finish());
    const std::string script = (dir / "check.py");
    cadtest::WriteFile(script,
                       "import sys, zipfile\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "assert z.testzip() is None\n"
                       "for i in z.infolist(): print(i.filename, i.compress_type, i.file_size)\n"
                       "d = z.read('dir/deflated.bin')\n"
                       "assert all(d[i] == ((i * 7919) >> 3) & 255 for i in range(len(d)))\n");
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "python3 absent";
    const cadtest::ProcessResult r = cadtest::RunProgram({"/usr/bin/python3", script, path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "stored.txt 0 13\ndir/deflated.bin 8 200000\nempty 8 0\n");
}

TEST(PackageWriter, DwfcheckOpensEverySheetWithItsPaperAndStream) {
    if (!std::filesystem::exists(kDwfcheck))
        GTEST_SKIP() << "dwfcheck absent: " << kDwfcheck;
    std::vector<dwf::SheetPart> sheets(2);
    const char* titles[] = {"Model", "布局 1"};
    for (int i = 0; i < 2; ++i) {
        dwf::w2d::Writer w;
        w.Line({1000, 1000}, {2000, 3000 + i});
        dwf::SheetPart& s = sheets[i];
        s.title = titles[i];
        s.paperUnits = i ? "in" : "mm";
        s.paperWidth = i ? 11 : 420;
        s.paperHeight = i ? 8.5 : 297;
        s.logicalToPaper = {0.001, 0, 0, 0, 0, 0.001, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        s.extents = {1, 1, 2, 3};
        s.drawingToPaper = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 5, 0, 1};
        s.drawingUnits = "mm";
        s.w2d = w.Finish();
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(dwf::WritePackage(sheets, {"test", "a.dwg", 1700000000}, bytes, error)) << error;
    cadtest::TempDir dir;
    const cadtest::ProcessResult r = Dwfcheck(Write(dir, "two.dwf", bytes));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"header\":\"(DWF V06.00)\""), std::string::npos);
    EXPECT_NE(r.out.find("\"crc_errors\":0"), std::string::npos);
    EXPECT_NE(r.out.find("\"section_count\":2"), std::string::npos);
    EXPECT_NE(r.out.find("\"w2d_streams_read_ok\":2"), std::string::npos);
    EXPECT_NE(r.out.find("\"title\":\"布局 1\""), std::string::npos);
    EXPECT_NE(r.out.find("\"width\":420,\"height\":297,\"units\":\"mm\""), std::string::npos);
    EXPECT_EQ(JsonCount(r.out, "lines", "\"w2d_totals\""), 2);

    EXPECT_FALSE(dwf::WritePackage({}, {"test", "a.dwg", 0}, bytes, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
