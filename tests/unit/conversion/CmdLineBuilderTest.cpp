// Command lines, outputs, intermediates and created folders of every kind and option.
#include <gtest/gtest.h>

#include "BuildHarness.h"
#include "WindowsSplit.h"
#include "conversion/ComboItems.h"
#include "conversion/UniqueTimeStamps.h"

namespace conversion {
namespace {

using M = ConversionMode;
using test::Harness;
using test::kE;
using test::kT;
using test::kW;
using test::MapOptionSource;
using test::Replace;

// The PDF options with every skin default, after Q(output).
const std::string kDefaultPdfOptions =
    "  --paper Custom --paper-width 800 --paper-height 600 --geom-res  600 --color-res 600"
    " --bw-res 600  --color-policy AsIs";

// Where outputs go, and what the placeholders of an expected text stand for:
// {B} the output base, {PIC} the intermediate PDF of cad2pic without ".pdf".
struct Folder {
    const char* name;
    std::optional<std::string> custom;  // nullopt: the input's folder
};
const Folder kFolders[] = {{"input", std::nullopt}, {"custom", "/out"}, {"root", "/"}};

std::string BaseFor(const Folder& f, const std::string& in, const std::string& stem) {
    if (!f.custom) return in + kT;
    return *f.custom + "/" + stem + kT;
}

struct KindCase {
    const char* name;
    M mode;
    std::function<void(MapOptionSource&)> set;
    std::string in;
    std::string stem;
    std::string cmd1;
    std::string cmd2;
    std::string output;
    std::string temp;
    std::set<std::string> folders;
    std::string tool;  // argv[0]
};

std::string Expand(std::string text, const std::string& in, const std::string& base,
                   const std::string& pic) {
    text = Replace(text, "{E}", kE);
    text = Replace(text, "{W}", kW);
    text = Replace(text, "{T}", kT);
    text = Replace(text, "{in}", in);
    text = Replace(text, "{B}", base);
    return Replace(text, "{PIC}", pic);
}

std::vector<KindCase> KindCases() {
    const std::string floor = "/data/plans/floor.dwg";
    auto none = [](MapOptionSource&) {};
    return {
        {"version_dwg", M::Cad2Version, none, floor, "floor",
         "\"{E}Tools/OdCopyEx.exe\" \"{in}\" \"{B}.dwg\" ACAD2018 dwg", "", "{B}.dwg", "", {},
         "{E}Tools/OdCopyEx.exe"},
        {"version_dxf_2004", M::Cad2Version,
         [](MapOptionSource& s) {
             s.options = {{"opt_DWG", false}, {"opt_DXF", true}};
             s.comboIndexes["comboCADVersion"] = 4;
         },
         floor, "floor", "\"{E}Tools/OdCopyEx.exe\" \"{in}\" \"{B}.dxf\" ACAD2004 dxf", "",
         "{B}.dxf", "", {}, "{E}Tools/OdCopyEx.exe"},
        {"cad2pdf", M::Cad2Pdf, none, floor, "floor",
         "\"{E}Tools/OdPdfExportEx.exe\" \"{in}\" \"{B}.pdf\"" + kDefaultPdfOptions, "",
         "{B}.pdf", "", {}, "{E}Tools/OdPdfExportEx.exe"},
        {"cad2pic", M::Cad2Pic, none, floor, "floor",
         "\"{E}Tools/OdPdfExportEx.exe\" \"{in}\" \"{PIC}.pdf\"" + kDefaultPdfOptions,
         "\"{E}mudraw.exe\" -B 1000 -w 800 -h 600 -o \"{B}/%d.png\" \"{PIC}.pdf\"", "{B}",
         "{PIC}.pdf", {"{E}output", "{B}"}, "{E}Tools/OdPdfExportEx.exe"},
        {"pdf2dxf", M::Pdf2Cad, none, "/data/docs/scan.pdf", "scan",
         "\"{E}Tools/PDF2CAD.exe\" \"{in}\" \"{B}/scan.dxf\" \"{E}Tools/pdf2cad.ini\"", "",
         "{B}/scan.dxf", "", {"{B}"}, "{E}Tools/PDF2CAD.exe"},
        {"pdf2dwg", M::Pdf2Cad,
         [](MapOptionSource& s) {
             s.options["opt_DWG"] = true;
             s.options["opt_DXF"] = false;
         },
         "/data/docs/scan.pdf", "scan",
         "\"{E}Tools/PDF2CAD.exe\" \"{in}\" \"{W}{T}/{T}.dxf\" \"{E}Tools/pdf2cad.ini\"",
         "\"{E}Tools/OdCopyEx.exe\" \"{W}{T}/{T}.dxf\" \"{B}.dwg\" DXF2DWG dwg", "{B}.dwg",
         "{W}{T}/{T}.dxf", {"{E}output", "{W}{T}"}, "{E}Tools/PDF2CAD.exe"},
        {"dwg2dxf", M::DwgDxf, none, "/data/plans/A.DWG", "A",
         "\"{E}Tools/OdCopyEx.exe\" \"{in}\" \"{B}.dxf\" DWG2DXF dxf", "", "{B}.dxf", "", {},
         "{E}Tools/OdCopyEx.exe"},
        {"dxf2dwg", M::DwgDxf, none, "/data/plans/b.Dxf", "b",
         "\"{E}Tools/OdCopyEx.exe\" \"{in}\" \"{B}.dwg\" DXF2DWG dwg", "", "{B}.dwg", "", {},
         "{E}Tools/OdCopyEx.exe"},
        {"dwf2dwg", M::Cad2Dwf, none, "/data/plans/plan.DWF", "plan",
         "\"{E}Tools/OdDwfImportEx.exe\" \"{in}\" \"{B}.dwg\"", "", "{B}.dwg", "", {},
         "{E}Tools/OdDwfImportEx.exe"},
        {"dwg2dwf_from_dxf", M::Cad2Dwf, none, "/data/plans/plan.dxf", "plan",
         "\"{E}Tools/OdDwfExportEx.exe\" \"{in}\" \"{B}.dwf\" B6", "", "{B}.dwf", "", {},
         "{E}Tools/OdDwfExportEx.exe"},
        {"dwg2dwf", M::Cad2Dwf, none, floor, "floor",
         "\"{E}Tools/OdDwfExportEx.exe\" \"{in}\" \"{B}.dwf\" B6", "", "{B}.dwf", "", {},
         "{E}Tools/OdDwfExportEx.exe"},
    };
}

TEST(CommandLines, EveryKindInEveryFolder) {
    for (const KindCase& k : KindCases()) {
        for (const Folder& f : kFolders) {
            SCOPED_TRACE(std::string(k.name) + " / " + f.name);
            MapOptionSource source = MapOptionSource::SkinDefaults(k.mode);
            k.set(source);
            if (f.custom) source.UseCustomFolder(*f.custom);
            const std::string base = BaseFor(f, k.in, k.stem);
            const std::string pic = kW + (f.custom ? k.stem : "") + kT;
            auto x = [&](const std::string& t) { return Expand(t, k.in, base, pic); };

            Harness h;
            const JobTableBuild build = h.Build(source, {test::JobRowFor(k.in)});
            const ConvertJob& job = build.jobs.at(0);
            EXPECT_EQ(job.strInput, k.in);
            EXPECT_EQ(job.strCmdLine, x(k.cmd1));
            EXPECT_EQ(job.strCmdLine2, x(k.cmd2));
            EXPECT_EQ(job.strOutput, x(k.output));
            EXPECT_EQ(job.strTemp, x(k.temp));
            EXPECT_EQ(build.rowOutputs.at(0), x(k.output));
            std::set<std::string> folders;
            for (const std::string& d : k.folders) folders.insert(x(d));
            EXPECT_EQ(h.fs.CreatedSet(), folders);

            ASSERT_FALSE(job.argvCmdLine.empty());
            EXPECT_EQ(job.argvCmdLine[0], x(k.tool));
            EXPECT_EQ(job.argvCmdLine, test::WindowsSplit(job.strCmdLine));
            EXPECT_EQ(job.argvCmdLine2, test::WindowsSplit(job.strCmdLine2));
        }
    }
}

TEST(CommandLines, RootFolderGivesTwoSlashes) {
    MapOptionSource source = MapOptionSource::SkinDefaults(M::Cad2Pdf);
    source.UseCustomFolder("/");
    Harness h;
    EXPECT_EQ(h.BuildOne(source, "/data/plans/floor.dwg").strOutput, "//floor" + kT + ".pdf");
}

TEST(CommandLines, DefaultCad2PdfArgv) {
    Harness h;
    const ConvertJob job =
        h.BuildOne(MapOptionSource::SkinDefaults(M::Cad2Pdf), "/data/my plans/floor.dwg");
    const std::vector<std::string> expected{
        kE + "Tools/OdPdfExportEx.exe", "/data/my plans/floor.dwg",
        "/data/my plans/floor.dwg" + kT + ".pdf", "--paper", "Custom", "--paper-width", "800",
        "--paper-height", "600", "--geom-res", "600", "--color-res", "600", "--bw-res", "600",
        "--color-policy", "AsIs"};
    EXPECT_EQ(job.argvCmdLine, expected);
}

TEST(CommandLines, PathWithQuoteStaysOneArgument) {
    const std::string in = "/data/say \"x\"/a b.dwg";
    Harness h;
    const ConvertJob job = h.BuildOne(MapOptionSource::SkinDefaults(M::Cad2Dwf), in);
    EXPECT_EQ(job.strCmdLine, "\"" + kE + "Tools/OdDwfExportEx.exe\" \"" + in + "\" \"" + in +
                                  kT + ".dwf\" B6");
    EXPECT_EQ(job.argvCmdLine, (std::vector<std::string>{kE + "Tools/OdDwfExportEx.exe", in,
                                                          in + kT + ".dwf", "B6"}));
}

// The PDF options after Q(output) for colour, background and page-size choices.
TEST(CommandLines, PdfOptionsColourBackgroundAndPaper) {
    struct Row {
        const char* name;
        std::function<void(MapOptionSource&)> set;
        std::string options;
        std::string mudrawSize;  // cad2pic's -w/-h
    };
    const std::string tail = " --geom-res  600 --color-res 600 --bw-res 600 ";
    const Row rows[] = {
        {"grey",
         [](MapOptionSource& s) {
             s.options["opt_Color"] = false;
             s.options["opt_Gray"] = true;
         },
         "  --outputcolor GrayClr --paper Custom --paper-width 800 --paper-height 600" + tail +
             " --color-policy Gray",
         "-w 800 -h 600"},
        {"black_background",
         [](MapOptionSource& s) {
             s.options["opt_bkColor"] = false;
             s.options["opt_bkGray"] = true;
         },
         "  --bkcolor black --paper Custom --paper-width 800 --paper-height 600" + tail +
             " --color-policy AsIs",
         "-w 800 -h 600"},
        {"grey_and_black",
         [](MapOptionSource& s) {
             s.options["opt_Color"] = false;
             s.options["opt_bkColor"] = false;
         },
         "  --outputcolor GrayClr --bkcolor black --paper Custom --paper-width 800"
         " --paper-height 600" + tail + " --color-policy Gray",
         "-w 800 -h 600"},
        {"colour_options_missing",
         [](MapOptionSource& s) {
             for (auto n : {"opt_Color", "opt_Gray", "opt_bkColor", "opt_bkGray"}) s.RemoveControl(n);
         },
         "  --outputcolor GrayClr --paper Custom --paper-width 800 --paper-height 600" + tail +
             " --color-policy Gray",
         "-w 800 -h 600"},
        {"page_size_missing", [](MapOptionSource& s) { s.RemoveControl("comboPageSize"); },
         "  " + tail.substr(1) + " --color-policy AsIs", "-w 800 -h 600"},
        {"page_size_without_separator",
         [](MapOptionSource& s) { s.texts["comboPageSize"] = "A4"; },
         "  --paper Custom " + tail + " --color-policy AsIs", "-w 800 -h 600"},
        {"page_size_empty", [](MapOptionSource& s) { s.texts["comboPageSize"] = ""; },
         "  --paper Custom " + tail + " --color-policy AsIs", "-w 800 -h 600"},
        {"page_size_1280_728", [](MapOptionSource& s) { s.texts["comboPageSize"] = "1280 * 728"; },
         "  --paper Custom --paper-width 1280 --paper-height 728" + tail + " --color-policy AsIs",
         "-w 1280 -h 728"},
    };
    const std::string in = "/d/f.dwg";
    for (const Row& r : rows) {
        for (M mode : {M::Cad2Pdf, M::Cad2Pic}) {
            SCOPED_TRACE(std::string(r.name) + (mode == M::Cad2Pdf ? " pdf" : " pic"));
            MapOptionSource s = MapOptionSource::SkinDefaults(mode);
            r.set(s);
            Harness h;
            const ConvertJob job = h.BuildOne(s, in);
            const std::string target = mode == M::Cad2Pdf ? in + kT + ".pdf" : kW + kT + ".pdf";
            EXPECT_EQ(job.strCmdLine,
                      "\"" + kE + "Tools/OdPdfExportEx.exe\" \"" + in + "\" \"" + target + "\"" +
                          r.options);
            EXPECT_EQ(job.argvCmdLine, test::WindowsSplit(job.strCmdLine));
            if (mode == M::Cad2Pic) {
                EXPECT_EQ(job.strCmdLine2, "\"" + kE + "mudraw.exe\" -B 1000 " + r.mudrawSize +
                                               " -o \"" + in + kT + "/%d.png\" \"" + target + "\"");
            }
        }
    }
}

TEST(CommandLines, EveryPageSizeOfBothCombos) {
    // Width and height as the tools must receive them, written out independently of
    // the item texts.
    const std::pair<const char*, const char*> expected[28] = {
        {"800", "600"},     {"1024", "768"},    {"1152", "864"},    {"1280", "720"},
        {"1280", "728"},    {"1280", "800"},    {"1280", "960"},    {"1280", "1024"},
        {"1366", "768"},    {"1400", "1050"},   {"1440", "900"},    {"1600", "1200"},
        {"1680", "1050"},   {"1920", "1080"},   {"1920", "1200"},   {"1920", "1440"},
        {"2048", "1536"},   {"2560", "1600"},   {"2560", "1920"},   {"4096", "2160"},
        {"5120", "2880"},   {"7680", "4320"},   {"10240", "4320"},  {"20000", "10000"},
        {"30000", "15000"}, {"40000", "20000"}, {"50000", "25000"}, {"60000", "30000"},
    };
    const std::string in = "/d/f.dwg";
    for (M mode : {M::Cad2Pdf, M::Cad2Pic}) {
        const auto items = mode == M::Cad2Pdf ? kPageSizesCad2Pdf
                                              : std::span<const std::string_view>(kPageSizesCad2Pic);
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(std::string(items[i]));
            const std::string w = expected[i].first, hgt = expected[i].second;
            MapOptionSource s = MapOptionSource::SkinDefaults(mode);
            s.SetCombo("comboPageSize", static_cast<int>(i), std::string(items[i]));
            Harness h;
            const ConvertJob job = h.BuildOne(s, in);
            const std::string target = mode == M::Cad2Pdf ? in + kT + ".pdf" : kW + kT + ".pdf";
            EXPECT_EQ(job.strCmdLine, "\"" + kE + "Tools/OdPdfExportEx.exe\" \"" + in + "\" \"" +
                                          target + "\"  --paper Custom --paper-width " + w +
                                          " --paper-height " + hgt +
                                          " --geom-res  600 --color-res 600 --bw-res 600 "
                                          " --color-policy AsIs");
            if (mode == M::Cad2Pic) {
                EXPECT_EQ(job.strCmdLine2, "\"" + kE + "mudraw.exe\" -B 1000 -w " + w + " -h " +
                                               hgt + " -o \"" + in + kT + "/%d.png\" \"" +
                                               target + "\"");
            }
        }
    }
}

TEST(CommandLines, EveryQualityGivesItsResolutionThreeTimes) {
    const std::string in = "/d/f.dwg";
    for (std::string r : {"100", "300", "400", "600", "720", "1200", "2400", "4800"}) {
        MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Pdf);
        s.texts["comboOutputQuality"] = r + "DPI";
        Harness h;
        EXPECT_EQ(h.BuildOne(s, in).strCmdLine,
                  "\"" + kE + "Tools/OdPdfExportEx.exe\" \"" + in + "\" \"" + in + kT +
                      ".pdf\"  --paper Custom --paper-width 800 --paper-height 600 --geom-res  " + r +
                      " --color-res " + r + " --bw-res " + r + "  --color-policy AsIs");
    }
    // The image page never passes another resolution, even with a quality control.
    MapOptionSource pic = MapOptionSource::SkinDefaults(M::Cad2Pic);
    pic.texts["comboOutputQuality"] = "4800DPI";
    Harness h;
    EXPECT_NE(h.BuildOne(pic, in).strCmdLine.find("--geom-res  600 --color-res 600 --bw-res 600 "),
              std::string::npos);
}

TEST(CommandLines, EveryImageType) {
    const std::string in = "/d/f.dwg";
    const std::string pdf = kW + kT + ".pdf";
    struct Row {
        const char* item;
        std::string second;
    };
    const std::string common = " -w 800 -h 600 -o \"" + in + kT + "/%d.";
    const Row rows[] = {
        {"PNG", " -B 1000" + common + "png\" \"" + pdf + "\""},
        {"JPG", " -B 1000" + common + "jpg\" \"" + pdf + "\""},
        {"BMP", " -B 1000" + common + "bmp\" \"" + pdf + "\""},
        {"TIFF", " -B 1000" + common + "tiff\" \"" + pdf + "\""},
        {"WMF", " -B 1000" + common + "wmf\" \"" + pdf + "\""},
        {"GIF", " -B 1000" + common + "gif\" \"" + pdf + "\""},
        {"SVG", " -a \"" + kE + "output\"" + common + "svg\" \"" + pdf + "\""},
    };
    for (const Row& r : rows) {
        MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Pic);
        s.texts["comboOutputType"] = r.item;
        Harness h;
        const ConvertJob job = h.BuildOne(s, in);
        EXPECT_EQ(job.strCmdLine2, "\"" + kE + "mudraw.exe\"" + r.second) << r.item;
        EXPECT_EQ(job.argvCmdLine2, test::WindowsSplit(job.strCmdLine2)) << r.item;
    }
    MapOptionSource svg = MapOptionSource::SkinDefaults(M::Cad2Pic);
    svg.texts["comboOutputType"] = "SVG";
    Harness h;
    EXPECT_EQ(h.BuildOne(svg, in).argvCmdLine2,
              (std::vector<std::string>{kE + "mudraw.exe", "-a", kE + "output", "-w", "800", "-h",
                                        "600", "-o", in + kT + "/%d.svg", pdf}));
}

TEST(CommandLines, EveryTargetVersionAndNone) {
    const std::string in = "/d/f.dwg";
    const std::string head = "\"" + kE + "Tools/OdCopyEx.exe\" \"" + in + "\" \"" + in + kT;
    const std::string words[] = {"ACAD2018", "ACAD2013", "ACAD2010", "ACAD2007", "ACAD2004",
                                 "ACAD2000", "ACAD14",   "ACAD13",   "ACAD12"};
    for (int i = 0; i < 9; ++i) {
        for (bool dwg : {true, false}) {
            MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Version);
            s.options = {{"opt_DWG", dwg}, {"opt_DXF", !dwg}};
            s.comboIndexes["comboCADVersion"] = i;
            Harness h;
            EXPECT_EQ(h.BuildOne(s, in).strCmdLine,
                      head + (dwg ? ".dwg\" " : ".dxf\" ") + words[i] + (dwg ? " dwg" : " dxf"));
        }
    }
    for (int outside : {-1, 9}) {
        MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Version);
        s.comboIndexes["comboCADVersion"] = outside;
        Harness h;
        const ConvertJob job = h.BuildOne(s, in);
        EXPECT_EQ(job.strCmdLine, head + ".dwg\"  dwg");
        EXPECT_EQ(job.argvCmdLine.back(), "dwg");
        EXPECT_EQ(job.argvCmdLine.size(), 4u);
    }
    // Without the combo only the input is named and the output keeps no extension.
    MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Version);
    s.RemoveControl("comboCADVersion");
    Harness h;
    const ConvertJob job = h.BuildOne(s, in);
    EXPECT_EQ(job.strCmdLine, "\"" + kE + "Tools/OdCopyEx.exe\" \"" + in + "\"");
    EXPECT_EQ(job.strOutput, in + kT);
}

TEST(CommandLines, NoModePageNamesOnlyTheTool) {
    for (M mode : {M::Cad2Pdf, M::Pdf2Cad, M::Cad2Dwf}) {
        MapOptionSource s = MapOptionSource::SkinDefaults(mode);
        s.pageExists = false;
        Harness h;
        const JobTableBuild build = h.Build(s, {test::JobRowFor("/d/f.dwg")});
        const ConvertJob& job = build.jobs.at(0);
        const std::string tool = mode == M::Cad2Pdf   ? "OdPdfExportEx.exe"
                                 : mode == M::Pdf2Cad ? "PDF2CAD.exe"
                                                      : "OdDwfExportEx.exe";
        const std::string settings =
            mode == M::Pdf2Cad ? " \"" + kE + "Tools/pdf2cad.ini\"" : std::string();
        EXPECT_EQ(job.strCmdLine, "\"" + kE + "Tools/" + tool + "\" " + settings);
        EXPECT_EQ(job.strOutput, "");
        EXPECT_EQ(job.strCmdLine2, "");
        EXPECT_TRUE(h.fs.created.empty());
    }
}

TEST(CommandLines, DwgDxfModeWithAnotherExtensionNamesOnlyTheInput) {
    Harness h;
    const ConvertJob job = h.BuildOne(MapOptionSource::SkinDefaults(M::DwgDxf), "/d/f.dwf");
    EXPECT_EQ(job.strCmdLine, "\"" + kE + "Tools/OdCopyEx.exe\" \"/d/f.dwf\"");
    EXPECT_EQ(job.strOutput, "/d/f.dwf" + kT);
}

TEST(OnGenerateCmdLine, OutValuesAndLogRecords) {
    Harness h;
    UniqueTimeStamps stamps(h.clock, h.fs);
    MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Pic);
    s.texts["comboPageSize"] = "1920 * 1080";
    s.texts["comboOutputType"] = "JPG";
    const CmdLineResult r =
        OnGenerateCmdLine("/d/f.dwg", ReadConversionOptions(s), h.env, stamps);
    EXPECT_EQ(r.kind, ConversionKind::Cad2Pic);
    EXPECT_EQ(r.strOutPath, "/d/f.dwg" + kT);
    EXPECT_EQ(r.strTempPath, kW + kT + ".pdf");
    EXPECT_EQ(r.strOutType, "jpg");
    EXPECT_EQ(r.strPageSize, "1920 * 1080");
    const std::string text = r.args.Render();
    EXPECT_EQ(h.log, (std::vector<std::string>{"Enter OnGenerateCmdLine...\n", "CmdLine:" + text,
                                               "Out OnGenerateCmdLine...\n"}));

    // A page size without the separator leaves strPageSize empty.
    s.texts["comboPageSize"] = "A4";
    EXPECT_EQ(OnGenerateCmdLine("/d/g.dwg", ReadConversionOptions(s), h.env, stamps).strPageSize, "");
}

TEST(OnGenerateCmdLine, NoModeLogsTheEmptyText) {
    Harness h;
    UniqueTimeStamps stamps(h.clock, h.fs);
    MapOptionSource s;
    s.page = 2;
    s.pageExists = false;
    const CmdLineResult r = OnGenerateCmdLine("/d/f.dwg", ReadConversionOptions(s), h.env, stamps);
    EXPECT_TRUE(r.args.Empty());
    EXPECT_EQ(r.strOutPath, "");
    EXPECT_EQ(r.strTempPath, "");
    EXPECT_EQ(h.log, (std::vector<std::string>{"Enter OnGenerateCmdLine...\n", "CmdLine:",
                                               "Out OnGenerateCmdLine...\n"}));
}

}  // namespace
}  // namespace conversion
