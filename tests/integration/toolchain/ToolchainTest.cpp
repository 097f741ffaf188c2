// Every conversion kind the window can produce, built by the conversion core from the
// page's controls and run by the window's own worker procedures with the real
// converter programs; the outputs are then opened by independent readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "IndependentReader.h"
#include "cad/Version.h"
#include "cad/dwg/WriteDwg.h"
#include "ToolchainRun.h"
#include "conversion/ComboItems.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConverterTools.h"
#include "conversion/PathText.h"
#include "conversion/Pdf2CadSettings.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace toolchain {
namespace {

namespace fs = std::filesystem;
namespace names = conversion::names;
using conversion::ConversionMode;

// A path with a blank and Chinese characters, which must reach every tool as one
// argument and come out in the output's name.
const std::string kAwkwardStem = "图纸 one";

std::vector<std::string> EntriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Toolchain : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ToolsPresent())
            GTEST_SKIP() << "the converter programs are not built in " << ModuleDir();
        corpus_ = CorpusDir();
        if (!corpus_)
            GTEST_SKIP() << "no drawing corpus at " << QUILLON_CORPUS_DIR;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = FreshWorkDir(name);
        instant_ = InstantFor(name);
    }

    std::vector<RowResult> Run(const PageState& page,
                               const std::vector<std::string>& inputs) const {
        return RunConversion(page, inputs, instant_);
    }

    // Whatever the run did, the inputs are as they were and no half-written file is
    // left: the tools write under a hidden or ".tmp"/".part" name and rename at the end.
    void TearDown() override {
        if (IsSkipped() || dir_.empty())
            return;
        for (const auto& [copy, source] : copies_)
            EXPECT_EQ(ReadFile(copy), ReadFile(source)) << "input changed: " << copy;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec)) {
            const std::string name = e.path().filename().string();
            const auto ends = [&](const std::string& tail) {
                return name.size() >= tail.size() &&
                       name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
            };
            EXPECT_FALSE(name.front() == '.' || ends(".tmp") || ends(".part"))
                << "left behind: " << e.path();
        }
        // Page images of the large sizes take hundreds of megabytes; a failed test's
        // files stay for a look.
        if (!HasFailure())
            fs::remove_all(dir_, ec);
    }

    std::string Corpus(const std::string& rel, const std::string& as = {}) {
        std::string copy = CopyInput(*corpus_ / rel, dir_, as);
        copies_.emplace_back(copy, *corpus_ / rel);
        return copy;
    }

    // DXF and DWG inputs for the CAD kinds: ASCII and binary DXF, two DWG versions, and
    // a DXF under an awkward name.
    std::vector<std::string> CadInputs() {
        return {Corpus("dxf/example_2000.dxf"), Corpus("dxf/sample_AC1032_binary.dxf"),
                Corpus("dwg/example_2018.dwg"), Corpus("dwg/sample_2000.dwg"),
                Corpus("dxf/Leader_2018.dxf", kAwkwardStem + ".dxf")};
    }

    // What every row's first step shares: the tool of the kind, and the input as one
    // argument exactly as listed.
    static void ExpectFirstStep(const RowResult& r, conversion::Tool tool) {
        ASSERT_GE(r.job.argvCmdLine.size(), 2u) << r.job.strCmdLine;
        EXPECT_EQ(r.job.argvCmdLine[0], conversion::ToolPath(ModuleDir(), tool));
        EXPECT_EQ(r.job.argvCmdLine[1], r.job.strInput) << r.job.strCmdLine;
    }

    static void ExpectDone(const RowResult& r) {
        EXPECT_TRUE(r.Done()) << "row shows '" << r.text << "' on " << r.colour << " at " << r.value
                              << " for " << r.job.strCmdLine
                              << (r.job.strCmdLine2.empty() ? "" : " then " + r.job.strCmdLine2);
    }

    // A refused conversion: the row is failed, nothing is left at the output, and the
    // refusing tool, run again with its standard error kept, gives one line of reason.
    void ExpectRefused(const RowResult& r, const std::vector<std::string>& refusingArgv) {
        EXPECT_TRUE(r.Failed()) << "row shows '" << r.text << "' for " << r.job.strCmdLine;
        EXPECT_FALSE(fs::exists(r.job.strOutput)) << r.job.strOutput;
        const ToolRun again = RunKeepingStderr(refusingArgv, dir_ / "stderr.txt");
        EXPECT_NE(again.exitCode, 0);
        EXPECT_FALSE(again.stderrText.empty());
        EXPECT_EQ(std::count(again.stderrText.begin(), again.stderrText.end(), '\n'), 1)
            << "stderr: " << again.stderrText;
        EXPECT_FALSE(fs::exists(r.job.strOutput)) << "left by the second run: " << r.job.strOutput;
    }

    // A DWG output: of the version asked for, read by dwgread (exit 0, no CRC or checksum
    // mismatch; its full verdict against the genuine drawings of each version is the DWG
    // writer's own test) and converted by dwg2dxf into a DXF handed to `reader`, whose path
    // is returned ("" when the independent DWG tools are absent).
    std::string ExpectDwgOf(const std::string& path, const std::string& magic,
                            IndependentReader& reader) {
        EXPECT_EQ(ReadFile(path).substr(0, 6), magic) << path;
        const fs::path tools =
            fs::path(QUILLON_SOURCE_DIR) / ".." / "shared" / "tools" / "libredwg";
        if (!fs::exists(tools / "dwgread")) {
            std::printf("dwgread absent: %s is checked for its version only\n", path.c_str());
            return "";
        }
        const ToolRun read =
            RunKeepingStderr({(tools / "dwgread").string(), "-v2", path}, dir_ / "dwgread.txt");
        EXPECT_EQ(read.exitCode, 0) << path << ": " << read.stderrText;
        for (const char* bad : {"CRC32 mismatch", "check_CRC mismatch", "page checksum mismatch"})
            EXPECT_EQ(read.stderrText.find(bad), std::string::npos)
                << path << ": " << read.stderrText;
        const std::string dxf =
            (dir_ / (fs::path(path).stem().string() + ".libredwg.dxf")).string();
        RunKeepingStderr({(tools / "dwg2dxf").string(), "-y", "-o", dxf, path},
                         dir_ / "dwg2dxf.txt");
        reader.Add(Reader::Dxf, dxf);
        return dxf;
    }

    // What ezdxf makes of dwg2dxf's DXF: it loads, with entities (its audit speaks of
    // dwg2dxf's own DXF writing, so it is not asked).
    static void ExpectReadableDxf(const Findings& f, const std::string& path) {
        // dwg2dxf gives the colours of a multileader before 2004 as bare indices where a DXF
        // holds colour words; ezdxf fails drawing it for its extents. Our reader and dwgread
        // check those files (DwgMLeaderWrite).
        if (!f.Ok() && f.Describe().find("Unknown color type: 0x00") != std::string::npos) {
            std::printf("%s: multileader colours of dwg2dxf not asked\n", path.c_str());
            return;
        }
        EXPECT_TRUE(f.Ok()) << path << ": " << f.Describe();
        EXPECT_GT(f.Number("entities"), 0) << path;
    }

    static void ExpectCleanDxf(const Findings& f, const std::string& path) {
        EXPECT_TRUE(f.Ok()) << path << ": " << f.Describe();
        EXPECT_EQ(f.Get("errors"), "0") << path << ": " << f.Get("messages");
        EXPECT_EQ(f.Get("fixes"), "0") << path << ": " << f.Get("messages");
        EXPECT_GT(f.Number("entities"), 0) << path;
    }

    std::optional<fs::path> corpus_;
    fs::path dir_;
    platform::LocalTime instant_;
    std::vector<std::pair<std::string, fs::path>> copies_; // input, its corpus file
};

// ---------------------------------------------------------------- version conversion

struct VersionCase {
    int index;           // comboCADVersion
    const char* acadver; // what the DXF header must say
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << *conversion::VersionWord(c.index);
}

class VersionToDxf : public Toolchain, public ::testing::WithParamInterface<VersionCase> {
  protected:
    static std::vector<double> Extents(const Findings& f) {
        std::vector<double> v;
        std::stringstream in(f.Get("ext"));
        for (std::string n; std::getline(in, n, ',');)
            v.push_back(std::stod(n));
        return v;
    }

    // A target at or above the source's version holds every model space entity, at
    // the same extents; a lower one may drop, approximate and take multileaders and
    // tables apart into what they draw (so it may hold more entities), but nothing it
    // writes reaches outside the source's extents.
    void ExpectSameDrawing(const Findings& source, const Findings& out, bool everyEntity,
                           const std::string& cmd) const {
        SCOPED_TRACE(cmd);
        std::string from = source.Get("acadver");
        if (from == "binary")
            from = source.Get("loaded");
        const std::vector<double> a = Extents(source), b = Extents(out);
        ASSERT_EQ(a.size(), 4u) << source.Describe();
        ASSERT_EQ(b.size(), 4u) << out.Describe();
        const double tol = 1e-6 * std::max({a[2] - a[0], a[3] - a[1], 1.0});
        if (std::string(GetParam().acadver) >= from) {
            if (everyEntity) {
                EXPECT_EQ(out.Get("entities"), source.Get("entities"));
            }
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(b[i], a[i], tol)
                    << "extents " << out.Get("ext") << " vs " << source.Get("ext");
        } else {
            EXPECT_GT(out.Number("entities"), 0);
            EXPECT_GE(b[0], a[0] - tol) << out.Get("ext") << " vs " << source.Get("ext");
            EXPECT_GE(b[1], a[1] - tol) << out.Get("ext") << " vs " << source.Get("ext");
            EXPECT_LE(b[2], a[2] + tol) << out.Get("ext") << " vs " << source.Get("ext");
            EXPECT_LE(b[3], a[3] + tol) << out.Get("ext") << " vs " << source.Get("ext");
        }
    }
};

TEST_P(VersionToDxf, EveryInputBecomesACleanDxfOfTheChosenVersion) {
    PageState page;
    page.mode = ConversionMode::Cad2Version;
    page.options = {{std::string(names::kOptDwg), false}, {std::string(names::kOptDxf), true}};
    page.indexes = {{std::string(names::kComboCadVersion), GetParam().index}};
    std::vector<std::string> inputs = CadInputs();
    inputs.push_back(Corpus("dxf/example_r12.dxf"));
    // The DWG inputs' DXF twins from the same save: the same drawing to compare with.
    std::map<std::string, std::string> twins{
        {(dir_ / "example_2018.dwg").string(),
         Corpus("dxf/example_2018.dxf", "twin example_2018.dxf")},
        {(dir_ / "sample_2000.dwg").string(),
         Corpus("dxf/sample_2000.dxf", "twin sample_2000.dxf")}};
    const auto rows = Run(page, inputs);
    const auto sourceOf = [&](const std::string& input) {
        auto it = twins.find(input);
        return it == twins.end() ? input : it->second;
    };

    IndependentReader reader;
    for (const auto& r : rows) {
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::OdCopyEx);
        EXPECT_EQ(r.job.argvCmdLine.back(), "dxf");
        EXPECT_EQ(r.job.strOutput.rfind(r.job.strInput, 0), 0u)
            << "beside its input: " << r.job.strOutput;
        reader.Add(Reader::Dxf, r.job.strOutput);
        reader.Add(Reader::Dxf, sourceOf(r.job.strInput));
    }
    const auto found = reader.Run(dir_);
    for (const auto& r : rows) {
        const Findings& f = found.at(r.job.strOutput);
        ExpectCleanDxf(f, r.job.strCmdLine);
        EXPECT_EQ(f.Get("acadver"), GetParam().acadver) << r.job.strCmdLine;
        // The DWG reader leaves out entity kinds it does not decode yet (it says so on
        // stderr), so only the extents are compared for DWG inputs.
        ExpectSameDrawing(found.at(sourceOf(r.job.strInput)), f, twins.count(r.job.strInput) == 0,
                          r.job.strCmdLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllVersionWords, VersionToDxf,
    ::testing::Values(VersionCase{0, "AC1032"}, VersionCase{1, "AC1027"}, VersionCase{2, "AC1024"},
                      VersionCase{3, "AC1021"}, VersionCase{4, "AC1018"}, VersionCase{5, "AC1015"},
                      VersionCase{6, "AC1014"}, VersionCase{7, "AC1012"}, VersionCase{8, "AC1009"}),
    [](const auto& info) { return std::string(*conversion::VersionWord(info.param.index)); });

// Version conversion to DWG: the default "AutoCAD 2018" (index 0), "AutoCAD 2007" (index 3)
// and "AutoCAD 2004" (index 4) give DWG files of that version that the independent reader
// reads.
TEST_F(Toolchain, VersionConversionToDwgGivesThatVersion) {
    for (const auto& [index, magic] :
         {std::pair{0, "AC1032"}, std::pair{3, "AC1021"}, std::pair{4, "AC1018"}}) {
        SCOPED_TRACE(magic);
        PageState page;
        page.mode = ConversionMode::Cad2Version;
        page.options = {{std::string(names::kOptDwg), true}, {std::string(names::kOptDxf), false}};
        page.indexes = {{std::string(names::kComboCadVersion), index}};
        const std::vector<std::string> inputs{Corpus("dxf/example_2000.dxf"),
                                              Corpus("dwg/sample_2000.dwg"),
                                              Corpus("dxf/Leader_2018.dxf", kAwkwardStem + ".dxf")};
        const auto rows = Run(page, inputs);
        IndependentReader reader;
        std::vector<std::string> dxfs;
        for (const auto& r : rows) {
            ExpectDone(r);
            ExpectFirstStep(r, conversion::Tool::OdCopyEx);
            EXPECT_EQ(r.job.argvCmdLine.back(), "dwg");
            ASSERT_TRUE(fs::exists(r.job.strOutput)) << r.job.strCmdLine;
            dxfs.push_back(ExpectDwgOf(r.job.strOutput, magic, reader));
        }
        const auto found = reader.Run(dir_);
        for (const std::string& dxf : dxfs)
            if (!dxf.empty())
                ExpectReadableDxf(found.at(dxf), dxf);
    }
}

// Every version word with the DWG target, on a DXF, an R2000 DWG and an R11 DWG: a
// version the DWG writer has (its version table says which) gives a DWG of that version the
// independent reader reads; one it lacks is refused cleanly. (DXF targets: VersionToDxf.)
TEST_F(Toolchain, VersionConversionToDwgOfEveryWord) {
    const std::vector<std::string> inputs{Corpus("dxf/Leader_2018.dxf"),
                                          Corpus("dwg/sample_2000.dwg"),
                                          Corpus("dwg/pre13_r11_entities-2d.dwg")};
    for (int index = 0; index <= 8; ++index) {
        const std::string word(*conversion::VersionWord(index));
        SCOPED_TRACE(word);
        const std::optional<cad::Version> version = cad::VersionFromTargetWord(word);
        ASSERT_TRUE(version.has_value());
        PageState page;
        page.mode = ConversionMode::Cad2Version;
        page.options = {{std::string(names::kOptDwg), true}, {std::string(names::kOptDxf), false}};
        page.indexes = {{std::string(names::kComboCadVersion), index}};
        const auto rows = Run(page, inputs);
        IndependentReader reader;
        std::vector<std::string> dxfs;
        for (const auto& r : rows) {
            ExpectFirstStep(r, conversion::Tool::OdCopyEx);
            if (!cad::dwg::CanWriteDwg(*version)) {
                ExpectRefused(r, r.job.argvCmdLine);
                continue;
            }
            ExpectDone(r);
            ASSERT_TRUE(fs::exists(r.job.strOutput)) << r.job.strCmdLine;
            dxfs.push_back(
                ExpectDwgOf(r.job.strOutput, std::string(cad::VersionName(*version)), reader));
        }
        const auto found = reader.Run(dir_);
        for (const std::string& dxf : dxfs)
            if (!dxf.empty())
                ExpectReadableDxf(found.at(dxf), dxf);
    }
}

// ---------------------------------------------------------------- CAD to PDF

struct PdfCase {
    const char* name;
    bool colour;
    bool keepBackground;
    const char* pageSize;
    const char* quality;
};

void PrintTo(const PdfCase& c, std::ostream* os) {
    *os << c.name;
}

class CadToPdf : public Toolchain, public ::testing::WithParamInterface<PdfCase> {};

TEST_P(CadToPdf, OnePageOfTheChosenSizeInTheChosenColours) {
    const PdfCase& c = GetParam();
    PageState page;
    page.mode = ConversionMode::Cad2Pdf;
    page.options = {{std::string(names::kOptColor), c.colour},
                    {std::string(names::kOptGray), !c.colour},
                    {std::string(names::kOptBkColor), c.keepBackground},
                    {std::string(names::kOptBkGray), !c.keepBackground}};
    page.texts = {{std::string(names::kComboPageSize), c.pageSize},
                  {std::string(names::kComboOutputQuality), c.quality}};
    const auto rows = Run(page, CadInputs());
    const auto size = conversion::SplitPageSize(c.pageSize);
    ASSERT_TRUE(size);

    IndependentReader reader;
    for (const auto& r : rows) {
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::OdPdfExportEx);
        EXPECT_EQ(fs::path(r.job.strOutput).extension(), ".pdf");
        reader.Add(Reader::Pdf, r.job.strOutput);
    }
    const auto found = reader.Run(dir_);
    for (const auto& r : rows) {
        const Findings& f = found.at(r.job.strOutput);
        SCOPED_TRACE(r.job.strCmdLine);
        ASSERT_TRUE(f.Ok()) << f.Describe();
        EXPECT_EQ(f.Get("pages"), "1");
        EXPECT_NEAR(f.Number("width"), std::stod(size->width), 0.5);
        EXPECT_NEAR(f.Number("height"), std::stod(size->height), 0.5);
        // A grey page has no pixel off the grey axis; a black background reaches the
        // page's corners, a kept one leaves them white.
        if (!c.colour) {
            EXPECT_LE(f.Number("colourspread"), 3) << f.Describe();
        }
        // Something is drawn: dark on a kept background, light on a black one.
        if (c.keepBackground) {
            EXPECT_GE(f.Number("corner"), 200) << f.Describe();
            EXPECT_LT(f.Number("darkest"), 230) << f.Describe();
        } else {
            EXPECT_LE(f.Number("corner"), 40) << f.Describe();
            EXPECT_GT(f.Number("lightest"), 40) << f.Describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SizesQualitiesColours, CadToPdf,
    ::testing::Values(PdfCase{"Defaults", true, true, "800 * 600", "600DPI"},
                      PdfCase{"Grey1920x1080At100", false, true, "1920 * 1080", "100DPI"},
                      PdfCase{"Grey1280x728At1200", false, true, "1280 * 728", "1200DPI"},
                      PdfCase{"Black10240x4320At4800", true, false, "10240 * 4320", "4800DPI"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- CAD to images

struct PicCase {
    const char* type;     // comboOutputType item
    const char* pageSize; // comboPageSize item
    Reader reader;
    std::set<std::string> formats; // what the reader may call the file
};

void PrintTo(const PicCase& c, std::ostream* os) {
    *os << c.type << " at " << c.pageSize;
}

class CadToPic : public Toolchain, public ::testing::WithParamInterface<PicCase> {};

TEST_P(CadToPic, OneImageFittedToThePageAndNoIntermediateLeft) {
    const PicCase& c = GetParam();
    PageState page;
    page.mode = ConversionMode::Cad2Pic;
    page.options = {{std::string(names::kOptColor), true}, {std::string(names::kOptBkColor), true}};
    page.texts = {{std::string(names::kComboPageSize), c.pageSize},
                  {std::string(names::kComboOutputType), c.type}};
    std::vector<std::string> inputs{Corpus("dwg/example_2018.dwg"),
                                    Corpus("dxf/Leader_2018.dxf", kAwkwardStem + ".dxf")};
    const bool small = std::string(c.pageSize) == "800 * 600";
    if (small)
        inputs.push_back(Corpus("dxf/sample_AC1032_binary.dxf"));
    const auto rows = Run(page, inputs);
    const auto size = conversion::SplitPageSize(c.pageSize);
    ASSERT_TRUE(size);
    const std::string ext = conversion::ToLowerAscii(c.type);

    IndependentReader reader;
    for (const auto& r : rows) {
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::OdPdfExportEx);
        ASSERT_FALSE(r.job.argvCmdLine2.empty());
        EXPECT_EQ(r.job.argvCmdLine2.front(),
                  conversion::ToolPath(ModuleDir(), conversion::Tool::MuDraw));
        EXPECT_EQ(fs::path(r.job.strTemp).parent_path(), fs::path(ModuleDir() + "output"));
        EXPECT_FALSE(fs::exists(r.job.strTemp)) << "intermediate PDF left: " << r.job.strTemp;
        EXPECT_EQ(EntriesOf(r.job.strOutput), std::vector<std::string>{"1." + ext})
            << r.job.strOutput;
        reader.Add(c.reader, r.job.strOutput + "/1." + ext);
    }
    const auto found = reader.Run(dir_);
    const double w = std::stod(size->width), h = std::stod(size->height);
    for (const auto& r : rows) {
        const Findings& f = found.at(r.job.strOutput + "/1." + ext);
        SCOPED_TRACE(r.job.strCmdLine2);
        ASSERT_TRUE(f.Ok()) << f.Describe();
        if (c.reader == Reader::Svg) {
            EXPECT_EQ(f.Get("root"), "svg");
            EXPECT_GT(f.Number("elements"), 10);
        } else {
            EXPECT_TRUE(c.formats.count(f.Get("format"))) << f.Describe();
            if (c.reader == Reader::Image) {
                EXPECT_LT(f.Number("darkest"), f.Number("lightest")) << "a blank page";
            }
        }
        // The page is W x H points, so the image fills W x H pixels up to rounding.
        const double iw = f.Number("width"), ih = f.Number("height");
        EXPECT_LE(iw, w);
        EXPECT_LE(ih, h);
        EXPECT_TRUE(std::abs(iw - w) <= 1 || std::abs(ih - h) <= 1) << iw << " x " << ih;
    }
}

std::vector<PicCase> PicCases() {
    const std::vector<PicCase> types{
        {"PNG", "", Reader::Image, {"PNG"}},
        {"JPG", "", Reader::Image, {"JPEG"}},
        {"BMP", "", Reader::Image, {"BMP", "BMP3"}},
        {"TIFF", "", Reader::Image, {"TIFF"}},
        {"WMF", "", Reader::Image, {"WMF"}},
        {"GIF", "", Reader::Image, {"GIF"}},
        {"SVG", "", Reader::Svg, {}},
    };
    std::vector<PicCase> cases;
    for (PicCase c : types) {
        c.pageSize = "800 * 600";
        cases.push_back(c);
        // PNG at one of the image page's own large sizes, beyond imagemagick's size
        // policy, so it is read by the streaming PNG check; the slower codecs at the
        // largest size both pages offer.
        if (std::string(c.type) == "PNG") {
            c.pageSize = "20000 * 10000";
            c.reader = Reader::BigPng;
        } else {
            c.pageSize = "10240 * 4320";
        }
        cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryTypeSmallAndLarge, CadToPic, ::testing::ValuesIn(PicCases()),
                         [](const auto& info) {
                             std::string size = info.param.pageSize;
                             size.erase(std::remove(size.begin(), size.end(), ' '), size.end());
                             std::replace(size.begin(), size.end(), '*', 'x');
                             return std::string(info.param.type) + "_" + size;
                         });

// The first step's colour options reach the page images: grey output has no
// saturated pixel, a black background fills the corners.
struct PicColourCase {
    const char* type;
    bool colour;
    bool keepBackground;
};

class CadToPicColours : public Toolchain, public ::testing::WithParamInterface<PicColourCase> {};

TEST_P(CadToPicColours, GreyAndBlackBackgroundShowInTheImages) {
    const PicColourCase& c = GetParam();
    PageState page;
    page.mode = ConversionMode::Cad2Pic;
    page.options = {{std::string(names::kOptColor), c.colour},
                    {std::string(names::kOptGray), !c.colour},
                    {std::string(names::kOptBkColor), c.keepBackground},
                    {std::string(names::kOptBkGray), !c.keepBackground}};
    page.texts = {{std::string(names::kComboPageSize), "1024 * 768"},
                  {std::string(names::kComboOutputType), c.type}};
    const auto rows = Run(page, {Corpus("dxf/example_2000.dxf"), Corpus("dwg/sample_2000.dwg")});
    const std::string image = "/1." + conversion::ToLowerAscii(c.type);
    IndependentReader reader;
    for (const auto& r : rows) {
        ExpectDone(r);
        reader.Add(Reader::ImageColours, r.job.strOutput + image);
    }
    const auto found = reader.Run(dir_);
    for (const auto& r : rows) {
        const Findings& f = found.at(r.job.strOutput + image);
        SCOPED_TRACE(r.job.strCmdLine);
        ASSERT_TRUE(f.Ok()) << f.Describe();
        if (!c.colour) {
            EXPECT_LE(f.Number("saturation"), 0.02) << f.Describe();
        }
        if (c.keepBackground) {
            EXPECT_GE(f.Number("corner"), 0.9) << f.Describe();
        } else {
            EXPECT_LE(f.Number("corner"), 0.1) << f.Describe();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, CadToPicColours,
                         ::testing::Values(PicColourCase{"PNG", false, true},
                                           PicColourCase{"TIFF", true, false}),
                         [](const auto& info) {
                             return std::string(info.param.type) +
                                    (info.param.colour ? "_Black" : "_Grey");
                         });

// Sizes a format cannot hold: the renderer refuses them, the row fails, the folder
// stays empty and the intermediate PDF is still removed.
class CadToPicTooLarge : public Toolchain, public ::testing::WithParamInterface<PicCase> {};

TEST_P(CadToPicTooLarge, IsRefusedWithOneLineAndNothingLeft) {
    const PicCase& c = GetParam();
    PageState page;
    page.mode = ConversionMode::Cad2Pic;
    page.options = {{std::string(names::kOptColor), true}, {std::string(names::kOptBkColor), true}};
    page.texts = {{std::string(names::kComboPageSize), c.pageSize},
                  {std::string(names::kComboOutputType), c.type}};
    const auto rows = Run(page, {Corpus("dxf/Leader_2018.dxf", kAwkwardStem + ".dxf")});
    for (const auto& r : rows) {
        EXPECT_TRUE(r.Failed()) << "row shows '" << r.text << "' for " << r.job.strCmdLine2;
        EXPECT_TRUE(EntriesOf(r.job.strOutput).empty()) << r.job.strOutput;
        EXPECT_FALSE(fs::exists(r.job.strTemp)) << "intermediate PDF left: " << r.job.strTemp;
        // Both steps again, the second with its standard error kept.
        RunKeepingStderr(r.job.argvCmdLine, dir_ / "first.txt");
        ASSERT_TRUE(fs::exists(r.job.strTemp));
        const ToolRun second = RunKeepingStderr(r.job.argvCmdLine2, dir_ / "stderr.txt");
        fs::remove(r.job.strTemp);
        EXPECT_NE(second.exitCode, 0);
        EXPECT_EQ(std::count(second.stderrText.begin(), second.stderrText.end(), '\n'), 1)
            << second.stderrText;
        EXPECT_TRUE(EntriesOf(r.job.strOutput).empty()) << r.job.strOutput;
    }
}

INSTANTIATE_TEST_SUITE_P(BeyondTheFormat, CadToPicTooLarge,
                         ::testing::Values(PicCase{"BMP", "60000 * 30000", Reader::Image, {}},
                                           PicCase{"WMF", "40000 * 20000", Reader::Image, {}}),
                         [](const auto& info) { return std::string(info.param.type); });

// ---------------------------------------------------------------- DWG and DXF

TEST_F(Toolchain, EveryCorpusDwgBecomesACleanDxfOfItsOwnVersion) {
    std::vector<std::string> inputs;
    for (const auto& dir : {*corpus_ / "dwg", *corpus_ / "dwg" / "entities-2018"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".dwg")
                inputs.push_back(Corpus(fs::relative(e.path(), *corpus_).string(),
                                        dir.filename().string() + "_" + e.path().filename().string()));
    std::sort(inputs.begin(), inputs.end());
    inputs.push_back(Corpus("dwg/sample_2018.dwg", kAwkwardStem + ".dwg"));

    PageState page;
    page.mode = ConversionMode::DwgDxf;
    const auto rows = Run(page, inputs);
    IndependentReader reader;
    for (const auto& r : rows) {
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::OdCopyEx);
        reader.Add(Reader::Dxf, r.job.strOutput);
    }
    const auto found = reader.Run(dir_);
    for (const auto& r : rows) {
        const Findings& f = found.at(r.job.strOutput);
        ExpectCleanDxf(f, r.job.strCmdLine);
        // DWG2DXF keeps the drawing's version; a DWG file names it in its first bytes.
        // Drawings older than R13 become R12 DXF, the oldest that DXF export writes.
        const std::string magic = ReadFile(r.job.strInput).substr(0, 6);
        EXPECT_EQ(f.Get("acadver"), magic < "AC1012" ? "AC1009" : magic) << r.job.strCmdLine;
    }
}

// DWG drawings from R10 on convert (above); the releases before R10 are
// refused: a red row, one line from the tool.
TEST_F(Toolchain, DwgBeforeR10IsRefusedCleanly) {
    const std::string r9 = (dir_ / "release9.dwg").string();
    std::ofstream(r9, std::ios::binary) << "AC1004" << std::string(0x800, '\xff');
    PageState page;
    page.mode = ConversionMode::DwgDxf;
    for (const auto& r : Run(page, {r9})) {
        ExpectFirstStep(r, conversion::Tool::OdCopyEx);
        ExpectRefused(r, r.job.argvCmdLine);
    }
}

// dxf2dwg keeps the drawing's version (an R12 drawing would become 2000).
TEST_F(Toolchain, DxfToDwgKeepsTheVersion) {
    PageState page;
    page.mode = ConversionMode::DwgDxf;
    const std::vector<std::pair<std::string, const char*>> inputs{
        {Corpus("dxf/example_r14.dxf"), "AC1014"},
        {Corpus("dxf/sample_AC1015_binary.dxf"), "AC1015"},
        {Corpus("dxf/Leader_2018.dxf", kAwkwardStem + ".DXF"), "AC1032"}};
    std::vector<std::string> paths;
    for (const auto& [path, magic] : inputs)
        paths.push_back(path);
    const auto rows = Run(page, paths);
    IndependentReader reader;
    std::vector<std::string> dxfs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::OdCopyEx);
        EXPECT_EQ(r.job.argvCmdLine.back(), "dwg");
        ASSERT_TRUE(fs::exists(r.job.strOutput)) << r.job.strCmdLine;
        dxfs.push_back(ExpectDwgOf(r.job.strOutput, inputs[i].second, reader));
    }
    const auto found = reader.Run(dir_);
    for (const std::string& dxf : dxfs)
        if (!dxf.empty())
            ExpectReadableDxf(found.at(dxf), dxf);
}

// ---------------------------------------------------------------- CAD and DWF

// dwf2dwg: the importer reads the DWF and writes a DWG that LibreDWG reads.
TEST_F(Toolchain, DwfToDwgGivesADwgTheIndependentReaderReads) {
    if (!fs::exists(conversion::ToolPath(ModuleDir(), conversion::Tool::OdDwfImportEx)))
        GTEST_SKIP() << "OdDwfImportEx.exe is not built";
    const fs::path ocean = *corpus_ / "dwf/ocean.dwf";
    if (!fs::exists(ocean)) GTEST_SKIP() << "no DWF in the corpus: " << ocean;
    PageState page;
    page.mode = ConversionMode::Cad2Dwf;
    const auto rows = Run(page, {Corpus("dwf/ocean.dwf"), Corpus("dwf/ocean.dwf", kAwkwardStem + ".DWF")});
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows) {
        ExpectFirstStep(r, conversion::Tool::OdDwfImportEx);
        ASSERT_EQ(r.job.argvCmdLine.size(), 3u) << r.job.strCmdLine;
        EXPECT_EQ(fs::path(r.job.argvCmdLine[2]).extension(), ".dwg");
        ExpectDone(r);
        const fs::path dwgread = fs::path(QUILLON_SOURCE_DIR) / "../shared/tools/libredwg/dwgread";
        if (!fs::exists(dwgread)) continue;  // the row's own check above stands
        const ToolRun read = RunKeepingStderr({dwgread.string(), "-v2", r.job.strOutput}, dir_ / "dwgread.txt");
        EXPECT_EQ(read.exitCode, 0) << r.job.strOutput;
        EXPECT_EQ(read.stderrText.find("ERROR:"), std::string::npos) << read.stderrText.substr(0, 400);
    }
}

// dwg2dwf: every CAD input becomes a DWF package that the independent reader
// opens and reads to its end.
TEST_F(Toolchain, CadToDwfGivesPackagesTheIndependentReaderReads) {
    if (!fs::exists(conversion::ToolPath(ModuleDir(), conversion::Tool::OdDwfExportEx)))
        GTEST_SKIP() << "OdDwfExportEx.exe is not built";
    const fs::path dwfcheck = fs::path(QUILLON_SOURCE_DIR) / "../shared/tools/dwf/dwfcheck";
    if (!fs::exists(dwfcheck)) GTEST_SKIP() << "dwfcheck absent: " << dwfcheck;
    PageState page;
    page.mode = ConversionMode::Cad2Dwf;
    for (const auto& r : Run(page, CadInputs())) {
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::OdDwfExportEx);
        EXPECT_EQ(r.job.argvCmdLine.back(), "B6");
        EXPECT_EQ(fs::path(r.job.strOutput).extension(), ".dwf");
        const ToolRun check = RunKeepingStderr({dwfcheck.string(), "--compact", r.job.strOutput}, dir_ / "check.txt");
        EXPECT_EQ(check.exitCode, 0) << r.job.strCmdLine << ": " << check.stderrText;
    }
}

// ---------------------------------------------------------------- PDF to CAD

// PDF inputs made from corpus drawings: one single-page PDF and, under the awkward
// name, a two-page one joined by poppler's pdfunite.
class PdfToCad : public Toolchain {
  protected:
    void SetUp() override {
        Toolchain::SetUp();
        if (IsSkipped())
            return;
        settings_ = conversion::Pdf2CadSettingsPath(ModuleDir());
        if (fs::exists(settings_)) savedSettings_ = ReadFile(settings_);

        PageState page;
        page.mode = ConversionMode::Cad2Pdf;
        page.options = {{std::string(names::kOptColor), true},
                        {std::string(names::kOptBkColor), true}};
        page.texts = {{std::string(names::kComboPageSize), "1280 * 800"}};
        const auto rows =
            Run(page, {Corpus("dxf/example_2000.dxf"), Corpus("dxf/sample_2018.dxf")});
        ASSERT_EQ(rows.size(), 2u);
        for (const auto& r : rows)
            ASSERT_TRUE(r.Done()) << r.job.strCmdLine;
        single_ = (dir_ / "single page.pdf").string();
        fs::copy_file(rows[0].job.strOutput, single_);
        twoPages_ = (dir_ / (kAwkwardStem + ".pdf")).string();
        const ToolRun unite =
            RunKeepingStderr({"pdfunite", rows[0].job.strOutput, rows[1].job.strOutput, twoPages_},
                             dir_ / "unite.txt");
        ASSERT_EQ(unite.exitCode, 0) << unite.stderrText;
    }

    void TearDown() override {
        Toolchain::TearDown();
        // The settings file belongs to the build's PDF2CAD.exe; leave it as found.
        if (settings_.empty())
            return;
        if (savedSettings_) {
            std::ofstream(settings_, std::ios::binary | std::ios::trunc) << *savedSettings_;
        } else {
            fs::remove(settings_);
        }
    }

    // The PDF-to-CAD page with DXF or DWG chosen, the settings line written first as
    // the start button does.
    std::vector<RowResult> RunPdfToCad(bool dwg, bool several) {
        PageState page;
        page.mode = ConversionMode::Pdf2Cad;
        page.options = {{std::string(names::kOptDwg), dwg},
                        {std::string(names::kOptDxf), !dwg},
                        {std::string(names::kOptMulti), several},
                        {std::string(names::kOptSingle), !several}};
        conversion::WritePdf2CadMultiPage(settings_, several);
        return Run(page, {single_, twoPages_});
    }

    std::string settings_;
    std::optional<std::string> savedSettings_;
    std::string single_;
    std::string twoPages_;
};

TEST_F(PdfToCad, BothSettingsLinesGiveCleanDxfLaidOutAsAsked) {
    // "multipagedxf(ADDH)": one drawing per PDF, pages side by side.
    const auto joined = RunPdfToCad(false, false);
    // "multipagedxf(SINGLE)": one drawing per page, the first at the job's output.
    const auto perPage = RunPdfToCad(false, true);
    ASSERT_EQ(joined.size(), 2u);
    ASSERT_EQ(perPage.size(), 2u);

    IndependentReader reader;
    std::vector<std::vector<std::string>> files;
    for (const auto* rows : {&joined, &perPage}) {
        for (const auto& r : *rows) {
            ExpectDone(r);
            ExpectFirstStep(r, conversion::Tool::Pdf2Cad);
            EXPECT_EQ(r.job.argvCmdLine.back(), conversion::Pdf2CadSettingsPath(ModuleDir()));
            const fs::path folder = fs::path(r.job.strOutput).parent_path();
            std::vector<std::string> inFolder;
            for (const auto& name : EntriesOf(folder)) {
                inFolder.push_back((folder / name).string());
                reader.Add(Reader::Dxf, inFolder.back());
            }
            files.push_back(inFolder);
        }
    }
    EXPECT_EQ(files[0].size(), 1u);
    EXPECT_EQ(files[1].size(), 1u) << "ADDH writes one drawing for two pages";
    EXPECT_EQ(files[2].size(), 1u);
    ASSERT_EQ(files[3].size(), 2u) << "SINGLE writes one drawing per page";
    EXPECT_EQ(files[3][0], perPage[1].job.strOutput);
    EXPECT_EQ(fs::path(files[3][1]).filename().string(), kAwkwardStem + "_2.dxf");

    const auto found = reader.Run(dir_);
    for (const auto& list : files)
        for (const auto& f : list)
            ExpectCleanDxf(found.at(f), f);
    // Side by side without overlap: the joined drawing is at least as wide as its two
    // pages' drawings together.
    const double joinedWidth = found.at(files[1][0]).Number("width");
    const double pageWidths =
        found.at(files[3][0]).Number("width") + found.at(files[3][1]).Number("width");
    EXPECT_GE(joinedWidth, pageWidths * 0.999) << joinedWidth << " vs " << pageWidths;
}

TEST_F(PdfToCad, PdfToDwgWritesDwgAndLeavesNoIntermediate) {
    const auto rows = RunPdfToCad(true, false);
    IndependentReader reader;
    std::vector<std::string> dxfs;
    for (const auto& r : rows) {
        ExpectDone(r);
        ExpectFirstStep(r, conversion::Tool::Pdf2Cad);
        ASSERT_FALSE(r.job.argvCmdLine2.empty());
        EXPECT_EQ(r.job.argvCmdLine2[0],
                  conversion::ToolPath(ModuleDir(), conversion::Tool::OdCopyEx));
        EXPECT_EQ(r.job.argvCmdLine[2], r.job.strTemp) << "PDF2CAD.exe writes the intermediate DXF";
        EXPECT_FALSE(fs::exists(r.job.strTemp)) << r.job.strTemp;
        EXPECT_FALSE(fs::exists(fs::path(r.job.strTemp).parent_path())) << "timestamp folder left";
        ASSERT_TRUE(fs::exists(r.job.strOutput)) << r.job.strCmdLine2;
        // DXF2DWG keeps the intermediate's version.
        const std::string version = ReadFile(r.job.strOutput).substr(0, 6);
        dxfs.push_back(ExpectDwgOf(r.job.strOutput, version, reader));
        EXPECT_EQ(version.substr(0, 4), "AC10") << r.job.strOutput;
    }
    const auto found = reader.Run(dir_);
    for (const std::string& dxf : dxfs)
        if (!dxf.empty())
            ExpectReadableDxf(found.at(dxf), dxf);
}

// ---------------------------------------------------------------- custom folder

TEST_F(Toolchain, ACustomFolderWithBlanksAndChineseTakesEveryKindsOutput) {
    const fs::path custom = dir_ / "输出 目录";
    fs::create_directories(custom);
    const std::vector<std::string> inputs{Corpus("dxf/Leader_2018.dxf", kAwkwardStem + ".dxf"),
                                          Corpus("dwg/sample_2000.dwg")};
    struct Kind {
        PageState page;
        std::string image; // the page image inside the output folder, for cad2pic
        Reader reader;
    };
    const auto base = [&](ConversionMode mode) {
        PageState p;
        p.mode = mode;
        p.oldDir = false;
        p.outPath = custom.string();
        return p;
    };
    std::vector<Kind> kinds;
    kinds.push_back({base(ConversionMode::Cad2Version), "", Reader::Dxf});
    kinds.back().page.options = {{std::string(names::kOptDwg), false}};
    kinds.back().page.indexes = {{std::string(names::kComboCadVersion), 2}};
    kinds.push_back({base(ConversionMode::Cad2Pdf), "", Reader::Pdf});
    kinds.back().page.options = {{std::string(names::kOptColor), true},
                                 {std::string(names::kOptBkColor), true}};
    kinds.back().page.texts = {{std::string(names::kComboPageSize), "1024 * 768"}};
    kinds.push_back({base(ConversionMode::Cad2Pic), "1.svg", Reader::Svg});
    kinds.back().page.options = {{std::string(names::kOptColor), true},
                                 {std::string(names::kOptBkColor), true}};
    kinds.back().page.texts = {{std::string(names::kComboPageSize), "1024 * 768"},
                               {std::string(names::kComboOutputType), "SVG"}};

    IndependentReader reader;
    std::vector<std::string> outputs;
    for (const Kind& kind : kinds) {
        for (const auto& r : Run(kind.page, inputs)) {
            ExpectDone(r);
            const std::string n(conversion::StemOf(r.job.strInput));
            EXPECT_EQ(fs::path(r.job.strOutput).parent_path(), custom) << r.job.strOutput;
            EXPECT_EQ(fs::path(r.job.strOutput).filename().string().rfind(n, 0), 0u)
                << r.job.strOutput;
            outputs.push_back(kind.image.empty() ? r.job.strOutput
                                                 : r.job.strOutput + "/" + kind.image);
            reader.Add(kind.reader, outputs.back());
        }
    }
    const auto found = reader.Run(dir_);
    for (const auto& o : outputs)
        EXPECT_TRUE(found.at(o).Ok()) << o << ": " << found.at(o).Describe();
}

} // namespace
} // namespace toolchain
