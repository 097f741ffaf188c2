// Keys, gaps, the stop flag, row outputs, log records and unique names of a job table.
#include <gtest/gtest.h>

#include "BuildHarness.h"

namespace conversion {
namespace {

using M = ConversionMode;
using test::Harness;
using test::JobRowFor;
using test::kE;
using test::kT;
using test::kW;
using test::MapOptionSource;

std::vector<int> Keys(const JobTable& t) {
    std::vector<int> keys;
    for (const auto& [k, job] : t) keys.push_back(k);
    return keys;
}

TEST(JobTable, OneJobPerRowKeyedByIndexWithGaps) {
    Harness h;
    const std::vector<JobRow> rows{
        {"/d/a.dwg", {11}, {12}},
        {std::nullopt, {21}, {22}},  // no "filename" control
        {"/d/c.dwg", {}, {32}},      // no "progress" control
    };
    const JobTableBuild b = h.Build(MapOptionSource::SkinDefaults(M::Cad2Pdf), rows);
    EXPECT_EQ(Keys(b.jobs), (std::vector<int>{0, 2}));
    EXPECT_EQ(b.jobs.at(0).pProgress, ControlRef{11});
    EXPECT_EQ(b.jobs.at(0).pProgressValue, ControlRef{12});
    EXPECT_FALSE(b.jobs.at(2).pProgress);
    EXPECT_EQ(b.jobs.at(2).pProgressValue, ControlRef{32});
    EXPECT_EQ(b.rowOutputs, (std::map<int, std::string>{{0, "/d/a.dwg" + kT + ".pdf"},
                                                        {2, "/d/c.dwg" + kT + ".pdf"}}));
}

TEST(JobTable, EmptyInputGivesAJobWithEmptyTexts) {
    Harness h;
    const JobTableBuild b =
        h.Build(MapOptionSource::SkinDefaults(M::Cad2Pic), {JobRow{"", {5}, {6}}});
    ASSERT_EQ(b.jobs.count(0), 1u);
    ConvertJob expected;
    expected.pProgress = {5};
    expected.pProgressValue = {6};
    EXPECT_EQ(b.jobs.at(0), expected);
    EXPECT_TRUE(b.rowOutputs.empty());
    EXPECT_TRUE(h.log.empty());
    EXPECT_TRUE(h.fs.created.empty());
}

TEST(JobTable, StopFlagEndsTheBuildAndKeepsWhatIsBuilt) {
    Harness h;
    int asked = 0;
    const std::vector<JobRow> rows{JobRowFor("/d/a.dwg"), JobRowFor("/d/b.dwg"),
                                   JobRowFor("/d/c.dwg")};
    const JobTableBuild b = h.Build(MapOptionSource::SkinDefaults(M::DwgDxf), rows,
                                    [&] { return ++asked > 1; });
    EXPECT_EQ(Keys(b.jobs), (std::vector<int>{0}));
    EXPECT_EQ(asked, 2);

    Harness stopped;
    EXPECT_TRUE(stopped.Build(MapOptionSource::SkinDefaults(M::DwgDxf), rows, [] { return true; })
                    .jobs.empty());
}

TEST(JobTable, NoModeBuildsNothing) {
    Harness h;
    MapOptionSource s;
    s.page = -1;
    const JobTableBuild b = h.Build(s, {JobRowFor("/d/a.dwg")});
    EXPECT_TRUE(b.jobs.empty());
    EXPECT_TRUE(b.rowOutputs.empty());
    EXPECT_TRUE(h.log.empty());
}

TEST(JobTable, LogRecordsPerFileInOrder) {
    Harness h;
    h.Build(MapOptionSource::SkinDefaults(M::Cad2Dwf),
            {JobRowFor("/d/a.dwf"), JobRowFor("/d/b.dwg")});
    const std::string a = "\"/d/a.dwf\" \"/d/a.dwf" + kT + ".dwg\"";
    const std::string b = "\"/d/b.dwg\" \"/d/b.dwg" + kT + ".dwf\" B6";
    EXPECT_EQ(h.log, (std::vector<std::string>{
                         "Enter OnGenerateCmdLine...\n", "CmdLine:" + a, "Out OnGenerateCmdLine...\n",
                         ">> OnGenerateCmdLine :" + a,
                         "Enter OnGenerateCmdLine...\n", "CmdLine:" + b, "Out OnGenerateCmdLine...\n",
                         ">> OnGenerateCmdLine :" + b}));
}

TEST(JobTable, SeveralFilesInOneMillisecondKeepTheirOwnNames) {
    // Different inputs beside themselves share the stamp; their names differ anyway.
    Harness h;
    const JobTableBuild b = h.Build(MapOptionSource::SkinDefaults(M::Cad2Pdf),
                                    {JobRowFor("/d/a.dwg"), JobRowFor("/d/b.dwg")});
    EXPECT_EQ(b.jobs.at(0).strOutput, "/d/a.dwg" + kT + ".pdf");
    EXPECT_EQ(b.jobs.at(1).strOutput, "/d/b.dwg" + kT + ".pdf");
}

TEST(JobTable, SameNameForOneCustomFolderTakesTheNextMillisecond) {
    const std::string t8 = "2024-03-07_09_05_41_008";
    const std::string t9 = "2024-03-07_09_05_41_009";
    Harness h;
    MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Pdf);
    s.UseCustomFolder("/out");
    h.fs.existing.insert("/out/floor" + t8 + ".pdf");  // left by an earlier run
    const JobTableBuild b = h.Build(s, {JobRowFor("/a/floor.dwg"), JobRowFor("/b/floor.dxf"),
                                        JobRowFor("/c/floor.dwg")});
    EXPECT_EQ(b.jobs.at(0).strOutput, "/out/floor" + kT + ".pdf");
    EXPECT_EQ(b.jobs.at(1).strOutput, "/out/floor" + t9 + ".pdf");
    EXPECT_EQ(b.jobs.at(2).strOutput, "/out/floor2024-03-07_09_05_41_010.pdf");
    EXPECT_NE(b.jobs.at(1).strCmdLine.find("\"/out/floor" + t9 + ".pdf\""), std::string::npos);
}

TEST(JobTable, IntermediatesOfOneMillisecondDoNotCollide) {
    const std::string t8 = "2024-03-07_09_05_41_008";
    {
        // cad2pic beside the inputs: both PDFs would be output/<T>.pdf.
        Harness h;
        const JobTableBuild b = h.Build(MapOptionSource::SkinDefaults(M::Cad2Pic),
                                        {JobRowFor("/d/a.dwg"), JobRowFor("/d/b.dwg")});
        EXPECT_EQ(b.jobs.at(0).strTemp, kW + kT + ".pdf");
        EXPECT_EQ(b.jobs.at(1).strTemp, kW + t8 + ".pdf");
        EXPECT_EQ(b.jobs.at(1).strOutput, "/d/b.dwg" + kT);
        EXPECT_NE(b.jobs.at(1).strCmdLine2.find("\"" + kW + t8 + ".pdf\""), std::string::npos);
    }
    {
        // pdf2dwg: each job gets a work folder of its own, which its worker clears.
        Harness h;
        MapOptionSource s = MapOptionSource::SkinDefaults(M::Pdf2Cad);
        s.options["opt_DWG"] = true;
        const JobTableBuild b = h.Build(s, {JobRowFor("/d/a.pdf"), JobRowFor("/d/b.pdf")});
        EXPECT_EQ(b.jobs.at(0).strTemp, kW + kT + "/" + kT + ".dxf");
        EXPECT_EQ(b.jobs.at(1).strTemp, kW + t8 + "/" + kT + ".dxf");
        EXPECT_EQ(b.jobs.at(1).strOutput, "/d/b.pdf" + kT + ".dwg");
        EXPECT_EQ(h.fs.CreatedSet(), (std::set<std::string>{kE + "output", kW + kT, kW + t8}));
    }
}

TEST(JobTable, Pdf2DwgRowRemembersTheFinalDwg) {
    Harness h;
    MapOptionSource s = MapOptionSource::SkinDefaults(M::Pdf2Cad);
    s.options["opt_DWG"] = true;
    const JobTableBuild b = h.Build(s, {JobRowFor("/d/scan.pdf")});
    EXPECT_EQ(b.rowOutputs.at(0), "/d/scan.pdf" + kT + ".dwg");
    EXPECT_EQ(b.jobs.at(0).argvCmdLine,
              (std::vector<std::string>{kE + "Tools/PDF2CAD.exe", "/d/scan.pdf",
                                        kW + kT + "/" + kT + ".dxf", kE + "Tools/pdf2cad.ini"}));
    EXPECT_EQ(b.jobs.at(0).argvCmdLine2,
              (std::vector<std::string>{kE + "Tools/OdCopyEx.exe", kW + kT + "/" + kT + ".dxf",
                                        "/d/scan.pdf" + kT + ".dwg", "DXF2DWG", "dwg"}));
}

TEST(JobTable, SingleOrSeveralFilesLeavesTheCommandLineAlone) {
    // The choice reaches PDF2CAD.exe through its settings file only.
    MapOptionSource single = MapOptionSource::SkinDefaults(M::Pdf2Cad);
    MapOptionSource several = single;
    several.options["opt_Single"] = false;
    several.options["opt_Multi"] = true;
    Harness a, b;
    EXPECT_EQ(a.BuildOne(single, "/d/scan.pdf"), b.BuildOne(several, "/d/scan.pdf"));
    EXPECT_EQ(ReadConversionOptions(several).severalFiles, true);
}

}  // namespace
}  // namespace conversion
