// OdPdfExportEx.exe run as the window runs it, its PDFs read by poppler.
#include "BuilderArgs.h"
#include "RenderTestSupport.h"
#include <cad/DxfWriter.h>
#include <cad/ReadDrawing.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <set>
#include <sys/stat.h>

using namespace rendertest;

namespace {

const std::string kCorpus = QUILLON_CORPUS_DIR "/dxf";
const std::string kShots = QUILLON_BINARY_DIR "/screenshots/render";

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::string Info(const std::string& pdf) { return CommandOutput("pdfinfo " + Quote(pdf) + " 2>&1"); }

bool IsPaper(const std::uint8_t* p, bool dark)
{
    return dark ? (p[0] < 8 && p[1] < 8 && p[2] < 8) : (p[0] > 247 && p[1] > 247 && p[2] > 247);
}

struct Ink {
    long inside = 0, inMargin = 0, coloured = 0, light = 0;
};

// What lies on the page apart from the paper: inside the page and within
// `margin` pixels of its edges, how much of it has a hue, how much is light.
Ink Measure(const Raster& r, int margin, bool dark)
{
    Ink ink;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const std::uint8_t* p = r.At(x, y);
            if (std::max({std::abs(p[0] - p[1]), std::abs(p[1] - p[2]), std::abs(p[0] - p[2])}) > 3) ++ink.coloured;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++ink.light;
            if (IsPaper(p, dark)) continue;
            bool edge = x < margin || y < margin || x >= r.width - margin || y >= r.height - margin;
            (edge ? ink.inMargin : ink.inside)++;
        }
    }
    return ink;
}

class Exporter : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "corpus folder absent: " << kCorpus;
        std::filesystem::create_directories(kShots);
    }
    // Runs the exporter with the builder's arguments; the PDF must be the only file left.
    std::string Export(const std::string& input, const PdfRequest& request = {})
    {
        BuiltCommand c = BuildPdfCommand(input, m_out.Path(), request);
        RunResult r = rendertest::Run(ExporterPath(), c.argv);
        EXPECT_EQ(r.exitCode, 0) << c.rendered << "\n" << r.stderrText;
        EXPECT_EQ(r.stderrText, "");
        EXPECT_TRUE(std::filesystem::is_regular_file(c.output)) << c.output;
        return c.output;
    }
    TempDir m_out;
};

TEST_F(Exporter, EveryCorpusDrawingFillsItsPageInsideTheMargin)
{
    auto files = CorpusFiles(kCorpus, ".dxf");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::string pdf = Export(f);
        std::string info = Info(pdf);
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       800 x 600 pts"), std::string::npos) << info;
        // Vector output: no raster images inside.
        std::string images = CommandOutput("pdfimages -list " + Quote(pdf) + " | tail -n +3");
        EXPECT_EQ(images, "");
        Raster r = RasterizePdf(pdf, 50, kShots + "/" + Stem(f) + ".png");
        ASSERT_EQ(r.width, 556);  // 800 pt at 50 dpi
        ASSERT_EQ(r.height, 417);
        // The margin is 4% of 600 pt = 24 pt = 16.7 px; lines may reach a little past the extents.
        Ink ink = Measure(r, 13, false);
        EXPECT_GT(ink.inside, 200) << "nearly blank page";
        EXPECT_EQ(ink.inMargin, 0);
        std::filesystem::remove(pdf);
        EXPECT_TRUE(FileNamesIn(m_out.Path()).empty()) << "left behind: " << FileNamesIn(m_out.Path()).front();
    }
}

TEST_F(Exporter, DwgDrawingsExportThroughTheSameReaderDispatch)
{
    if (!cad::HaveDwgReader()) GTEST_SKIP() << "built without the DWG reader";
    auto files = CorpusFiles(QUILLON_CORPUS_DIR "/dwg", ".dwg");
    if (files.empty()) GTEST_SKIP() << "no DWG corpus";
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const std::string magic = ReadFile(f).substr(0, 6);
        if (magic < "AC1012" && magic != "AC1009" && magic != "AC1006") {
            // Older than R10: refused with one line, no PDF.
            BuiltCommand c = BuildPdfCommand(f, m_out.Path(), {});
            RunResult r = rendertest::Run(ExporterPath(), c.argv);
            EXPECT_NE(r.exitCode, 0);
            EXPECT_NE(r.stderrText.find("old DWG version"), std::string::npos) << r.stderrText;
            EXPECT_FALSE(std::filesystem::exists(c.output));
            continue;
        }
        std::string pdf = Export(f);
        Raster r = RasterizePdf(pdf, 50, kShots + "/dwg-" + Stem(f) + ".png");
        Ink ink = Measure(r, 13, false);
        EXPECT_GT(ink.inside, 200);
        EXPECT_EQ(ink.inMargin, 0);
        std::filesystem::remove(pdf);
    }
}

TEST_F(Exporter, GreyOutputHasNoColourWhereColourOutputHas)
{
    const std::string f = kCorpus + "/sample_AC1015_binary.dxf";
    Raster colour = RasterizePdf(Export(f), 50);
    Raster grey = RasterizePdf(Export(f, {false, true}), 50, kShots + "/sample_AC1015_binary-grey.png");
    EXPECT_GT(Measure(colour, 0, false).coloured, 50);
    Ink g = Measure(grey, 0, false);
    EXPECT_EQ(g.coloured, 0);
    EXPECT_GT(g.inside, 200);
}

TEST_F(Exporter, BlackBackgroundDrawsColourSevenWhite)
{
    const std::string f = kCorpus + "/sample_2000.dxf";
    Raster r = RasterizePdf(Export(f, {true, false}), 50, kShots + "/sample_2000-black.png");
    ASSERT_GT(r.width, 0);
    for (auto [x, y] : {std::pair{0, 0}, {r.width - 1, 0}, {0, r.height - 1}, {r.width - 1, r.height - 1}})
        EXPECT_TRUE(IsPaper(r.At(x, y), true)) << x << "," << y;
    Ink ink = Measure(r, 13, true);
    EXPECT_GT(ink.light, 100) << "no white lines on the black page";
    EXPECT_EQ(ink.inMargin, 0);
    // Where white paper shows black (colour 7) lines, black paper shows white ones.
    Raster onWhite = RasterizePdf(Export(f), 50);
    ASSERT_EQ(onWhite.rgb.size(), r.rgb.size());
    long black = 0, turnedWhite = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const std::uint8_t* w = onWhite.At(x, y);
            if (w[0] > 60 || w[1] > 60 || w[2] > 60) continue;
            ++black;
            const std::uint8_t* b = r.At(x, y);
            turnedWhite += b[0] > 190 && b[1] > 190 && b[2] > 190;
        }
    }
    EXPECT_GT(black, 50);
    EXPECT_GT(turnedWhite, black * 3 / 4);
}

struct SizeCase { std::optional<std::string> text; const char* pdfinfoSize; };

TEST_F(Exporter, PageSizeIsTheAskedPointSize)
{
    for (const SizeCase& c : {SizeCase{std::string("1280 * 728"), "1280 x 728 pts"},
                              SizeCase{std::string("10240 * 4320"), "10240 x 4320 pts"},
                              SizeCase{std::string("no size"), "800 x 600 pts"},
                              SizeCase{std::nullopt, "800 x 600 pts"}}) {
        PdfRequest req;
        req.pageSize = c.text;
        std::string info = Info(Export(kCorpus + "/sample_2000.dxf", req));
        EXPECT_NE(info.find(c.pdfinfoSize), std::string::npos) << c.text.value_or("(none)") << "\n" << info;
    }
}

TEST_F(Exporter, TextStaysTextIncludingChinese)
{
    EXPECT_NE(CommandOutput("pdftotext " + Quote(Export(kCorpus + "/sample_2000.dxf")) + " -").find("teksto simpla"),
              std::string::npos);

    // A drawing from a Chinese office: TEXT and MTEXT with Chinese characters in an SHX style.
    cad::Drawing d;
    cad::TextStyle st;
    st.name = "HZ";
    st.font = "gbenor.shx";
    st.bigFont = "gbcbig.shx";
    d.tables.styles.records.push_back(st);
    cad::Entity t;
    t.data = cad::Text{{0, 0, 0}, {}, 5, 0, 1, 0, "\xE5\xBB\xBA\xE7\xAD\x91\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xBE A-01", "HZ"};
    d.ModelSpace().entities.push_back(t);
    cad::MText mt;
    mt.insert = {0, -10, 0};
    mt.height = 3;
    mt.value = "{\\f\xE5\xAE\x8B\xE4\xBD\x93|b0|i0|c134|p2;\xE8\xAF\xB4\xE6\x98\x8E}\\P\xE6\xAF\x94\xE4\xBE\x8B 1:100";
    mt.style = "HZ";
    t.data = mt;
    d.ModelSpace().entities.push_back(t);
    const std::string dxf = m_out / "cjk.dxf";
    ASSERT_TRUE(cad::WriteDxf(d, dxf, {cad::Version::AC1018}));
    std::string pdf = Export(dxf);
    std::string text = CommandOutput("pdftotext " + Quote(pdf) + " -");
    EXPECT_NE(text.find("\xE5\xBB\xBA\xE7\xAD\x91\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xBE"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE6\xAF\x94\xE4\xBE\x8B"), std::string::npos) << text;
    EXPECT_NE(CommandOutput("pdffonts " + Quote(pdf)).find("CJK"), std::string::npos);
    RasterizePdf(pdf, 100, kShots + "/cjk.png");
}

TEST_F(Exporter, TheInputIsLeftAsItWas)
{
    const std::string copy = m_out / "in put.dxf";
    std::filesystem::copy_file(kCorpus + "/example_2018.dxf", copy);
    auto before = std::filesystem::last_write_time(copy);
    std::string bytes = ReadFile(copy);
    std::filesystem::remove(Export(copy));
    EXPECT_EQ(ReadFile(copy), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(copy), before);
    EXPECT_EQ(FileNamesIn(m_out.Path()), std::vector<std::string>{"in put.dxf"});
}

TEST_F(Exporter, ThePdfGetsTheModeOfAnyNewFile)
{
    mode_t mask = umask(022);
    std::string pdf = Export(kCorpus + "/sample_2018.dxf");
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

struct BadInput { const char* name; std::function<void(const std::string& path)> make; };

TEST_F(Exporter, BadInputsFailCleanly)
{
    std::string dxf = ReadFile(kCorpus + "/sample_2018.dxf");
    const std::vector<BadInput> cases{
        {"empty", [](const std::string& p) { WriteFile(p, ""); }},
        {"garbage", [](const std::string& p) {
             std::string g;
             for (int i = 0; i < 5000; ++i) g += char((i * 7919 + 13) % 251);
             WriteFile(p, g);
         }},
        {"truncated", [&](const std::string& p) { WriteFile(p, dxf.substr(0, dxf.size() / 3)); }},
        {"binary header only", [](const std::string& p) { WriteFile(p, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)); }},
        {"missing", [](const std::string&) {}},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir in;
        const std::string input = in / "drawing.dxf";
        c.make(input);
        BuiltCommand built = BuildPdfCommand(input, m_out.Path(), {});
        RunResult r = rendertest::Run(ExporterPath(), built.argv);
        EXPECT_NE(r.exitCode, 0);
        ASSERT_FALSE(r.stderrText.empty());
        EXPECT_EQ(r.stderrText.rfind("OdPdfExportEx: ", 0), 0u) << r.stderrText;
        EXPECT_EQ(r.stderrText.find('\n'), r.stderrText.size() - 1) << "one line: " << r.stderrText;
        EXPECT_TRUE(FileNamesIn(m_out.Path()).empty()) << "left behind: " << FileNamesIn(m_out.Path()).front();
    }
}

TEST_F(Exporter, RefusedRequestsWriteNothing)
{
    const std::string input = m_out / "a.dxf";
    std::filesystem::copy_file(kCorpus + "/sample_2018.dxf", input);
    std::filesystem::create_directory(m_out / "folder.pdf");
    struct Case { std::vector<std::string> argv; int exit; };
    for (const Case& c : {Case{{input, input}, 2},
                          Case{{input, m_out / "x.pdf", "--paper-width", "wide"}, 2},
                          Case{{input, m_out / "no/such/folder/x.pdf"}, 1},
                          Case{{input, m_out / "folder.pdf"}, 1}}) {
        RunResult r = rendertest::Run(ExporterPath(), c.argv);
        EXPECT_EQ(r.exitCode, c.exit) << r.stderrText;
        EXPECT_EQ(FileNamesIn(m_out.Path()), (std::vector<std::string>{"a.dxf", "folder.pdf"}));
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_out / "folder.pdf"));
    EXPECT_EQ(ReadFile(input), ReadFile(kCorpus + "/sample_2018.dxf"));
}

} // namespace
