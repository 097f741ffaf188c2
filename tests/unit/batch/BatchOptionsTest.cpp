// The command line's options give the options value the window's option reader gives
// for the same choices made on the page, so both build the same command lines.
#include <gtest/gtest.h>

#include <functional>

#include "../conversion/Fakes.h"
#include "batch/BatchOptions.h"
#include "conversion/OptionReader.h"

namespace {

using conversion::ConversionMode;
using conversion::ConversionOptions;
using conversion::test::MapOptionSource;
using M = ConversionMode;

void ExpectSameOptions(const ConversionOptions& a, const ConversionOptions& b) {
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.modePageFound, b.modePageFound);
    EXPECT_EQ(a.targetDwg, b.targetDwg);
    EXPECT_EQ(a.cadVersionIndex, b.cadVersionIndex);
    EXPECT_EQ(a.colourOutput, b.colourOutput);
    EXPECT_EQ(a.keepBackground, b.keepBackground);
    ASSERT_EQ(a.pageSize.has_value(), b.pageSize.has_value());
    if (a.pageSize) {
        EXPECT_EQ(a.pageSize->text, b.pageSize->text);
    }
    EXPECT_EQ(a.resolution, b.resolution);
    EXPECT_EQ(a.imageType, b.imageType);
    EXPECT_EQ(a.severalFiles, b.severalFiles);
    EXPECT_EQ(a.toInputFolder, b.toInputFolder);
    EXPECT_EQ(a.customFolder, b.customFolder);
}

struct SameAsWindow {
    std::vector<std::string> args;
    M mode;
    std::function<void(MapOptionSource&)> onPage; // what the user does on the page
};

batch::BatchRequest Parse(const std::vector<std::string>& args) {
    const auto parsed = batch::ParseCommandLine(args);
    EXPECT_TRUE(parsed.request) << parsed.error;
    return parsed.request.value_or(batch::BatchRequest{});
}

TEST(BatchOptions, GiveTheOptionsTheWindowReadsForTheSameChoices) {
    auto none = [](MapOptionSource&) {};
    const std::vector<SameAsWindow> cases{
        {{"--mode", "cad2version", "a.dwg"}, M::Cad2Version, none},
        {{"--mode", "cad2version", "--version", "2004", "--format", "dxf", "a.dwg"},
         M::Cad2Version,
         [](MapOptionSource& s) {
             s.options = {{"opt_DWG", false}, {"opt_DXF", true}};
             s.SetCombo("comboCADVersion", 4, "AutoCAD 2004/2005/2006");
         }},
        {{"--mode", "cad2version", "--version=2015", "a.dwg"},
         M::Cad2Version,
         [](MapOptionSource& s) {
             s.SetCombo("comboCADVersion", 1, "AutoCAD 2013/2014/2015/2016/2017");
         }},
        {{"--mode", "cad2version", "--version", "12", "a.dwg"},
         M::Cad2Version,
         [](MapOptionSource& s) { s.SetCombo("comboCADVersion", 8, "AutoCAD 12"); }},
        {{"--mode", "cad2pdf", "a.dwg"}, M::Cad2Pdf, none},
        {{"--mode", "cad2pdf", "--page", "1920 * 1080", "--quality", "1200", "--gray",
          "--black-background", "a.dwg"},
         M::Cad2Pdf,
         [](MapOptionSource& s) {
             s.options = {{"opt_Color", false},
                          {"opt_Gray", true},
                          {"opt_bkColor", false},
                          {"opt_bkGray", true}};
             s.SetCombo("comboPageSize", 13, "1920 * 1080");
             s.SetCombo("comboOutputQuality", 5, "1200DPI");
         }},
        {{"--mode", "cad2pdf", "--page", "1920*1080", "--quality", "300DPI", "a.dwg"},
         M::Cad2Pdf,
         [](MapOptionSource& s) {
             s.SetCombo("comboPageSize", 13, "1920 * 1080");
             s.SetCombo("comboOutputQuality", 1, "300DPI");
         }},
        {{"--mode", "cad2pic", "a.dwg"}, M::Cad2Pic, none},
        {{"--mode", "cad2pic", "--image", "svg", "--page", "60000 * 30000", "a.dwg"},
         M::Cad2Pic,
         [](MapOptionSource& s) {
             s.SetCombo("comboOutputType", 6, "SVG");
             s.SetCombo("comboPageSize", 27, "60000 * 30000");
         }},
        {{"--mode", "pdf2cad", "a.pdf"}, M::Pdf2Cad, none},
        {{"--mode", "pdf2cad", "--format", "dwg", "--pdf-layout", "one-per-page", "a.pdf"},
         M::Pdf2Cad,
         [](MapOptionSource& s) {
             s.options = {
                 {"opt_DWG", true}, {"opt_DXF", false}, {"opt_Single", false}, {"opt_Multi", true}};
         }},
        {{"--mode", "dwgdxf", "a.dwg"}, M::DwgDxf, none},
        {{"--mode", "cad2dwf", "a.dwf"}, M::Cad2Dwf, none},
    };
    for (const SameAsWindow& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        MapOptionSource window = MapOptionSource::SkinDefaults(c.mode);
        c.onPage(window);
        ExpectSameOptions(Parse(c.args).options, conversion::ReadConversionOptions(window));
    }
}

TEST(BatchOptions, RunSettingsAndPathsAreTakenAsGiven) {
    const auto r =
        Parse({"--mode", "dwgdxf", "--out", "o/", "--recursive", "--jobs", "3", "--report",
               "r.jsonl", "--skip-existing", "--shard", "2/5", "x", "--", "--y"});
    EXPECT_EQ(r.outDir, "o");
    EXPECT_TRUE(r.recursive);
    EXPECT_EQ(r.jobs, 3u);
    EXPECT_EQ(r.reportPath, "r.jsonl");
    EXPECT_TRUE(r.skipExisting);
    EXPECT_EQ(r.shard, (batch::Shard{2, 5}));
    EXPECT_EQ(r.paths, (std::vector<std::string>{"x", "--y"}));
}

TEST(BatchOptions, AUsageErrorIsOneLineNamingTheOption) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"a.dwg"}, "--mode"},
        {{"--mode", "cad2jpg", "a.dwg"}, "--mode"},
        {{"--mode", "cad2pdf"}, "no files"},
        {{"--mode", "cad2pdf", "--colour", "a.dwg"}, "--colour"},
        {{"--mode", "cad2pdf", "--page", "1x1", "a.dwg"}, "--page"},
        // A page size of the image page only.
        {{"--mode", "cad2pdf", "--page", "60000 * 30000", "a.dwg"}, "--page"},
        {{"--mode", "cad2pdf", "--quality", "500", "a.dwg"}, "--quality"},
        {{"--mode", "cad2pdf", "--image", "png", "a.dwg"}, "--image"},
        {{"--mode", "cad2pic", "--quality", "600", "a.dwg"}, "--quality"},
        {{"--mode", "dwgdxf", "--format", "dxf", "a.dwg"}, "--format"},
        {{"--mode", "cad2version", "--version", "2001", "a.dwg"}, "--version"},
        {{"--mode", "cad2version", "--format", "pdf", "a.dwg"}, "--format"},
        {{"--mode", "pdf2cad", "--pdf-layout", "stacked", "a.pdf"}, "--pdf-layout"},
        {{"--mode", "cad2pdf", "--jobs", "0", "a.dwg"}, "--jobs"},
        {{"--mode", "cad2pdf", "--jobs", "2x", "a.dwg"}, "--jobs"},
        {{"--mode", "cad2pdf", "--shard", "0/4", "a.dwg"}, "--shard"},
        {{"--mode", "cad2pdf", "--shard", "5/4", "a.dwg"}, "--shard"},
        {{"--mode", "cad2pdf", "a.dwg", "--jobs"}, "--jobs"},
        {{"--mode", "cad2pdf", "--gray=yes", "a.dwg"}, "--gray"},
        {{"--merge-reports"}, "--merge-reports"},
    };
    for (const auto& [args, named] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto parsed = batch::ParseCommandLine(args);
        EXPECT_FALSE(parsed.request);
        EXPECT_NE(parsed.error.find(named), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(BatchOptions, MergingNeedsNoMode) {
    const auto r = Parse({"--merge-reports", "--report", "all.jsonl", "a.jsonl", "b.jsonl"});
    EXPECT_TRUE(r.mergeReports);
    EXPECT_EQ(r.paths.size(), 2u);
}

} // namespace
