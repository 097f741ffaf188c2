// mudraw.exe as the window runs it: real PDFs in, images checked by decoders
// that are not ours (ImageMagick, and MuPDF's SVG reader for SVG).

#include "PdfFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

const std::string kMudraw = QUILLON_BINARY_DIR "/mudraw.exe";

using pdftest::commandOutput;
using pdftest::FileNamesIn;
using pdftest::runProgram;
using pdftest::TempDir;

std::string shellQuoted(const std::string& path) { return "'" + path + "'"; }

struct Size {
    int w = 0;
    int h = 0;
};

// The picture's size as an independent decoder sees it. Metafiles are
// measured at 96 dots an inch, the resolution they are written for; SVG is
// rasterised by MuPDF's SVG reader at its declared pixel size.
Size decodedSize(const std::string& path, const std::string& type, const TempDir& dir)
{
    std::string image = path;
    if (type == "svg") {
        image = dir / "svg-decoded.png";
        commandOutput("mutool draw -q -o " + shellQuoted(image) + " " + shellQuoted(path) + " 2>/dev/null");
    }
    const std::string density = type == "wmf" ? "-density 96 " : "";
    std::istringstream in(commandOutput("identify " + density + "-format '%w %h' " + shellQuoted(image) + " 2>/dev/null"));
    Size size;
    in >> size.w >> size.h;
    return size;
}

// Root-mean-square difference of two pictures, 0 (same) to 1.
double difference(const std::string& a, const std::string& b, const std::string& density = "")
{
    const std::string out = commandOutput("compare -metric RMSE " + density + shellQuoted(a) + " " + shellQuoted(b) + " null: 2>&1");
    const size_t open = out.find('(');
    return open == std::string::npos ? 1.0 : std::atof(out.c_str() + open + 1);
}

// What mutool draw makes of the same page at the same size and band height.
std::string referenceImage(const std::string& pdf, int page, int w, int h, const TempDir& dir)
{
    const std::string out = dir / ("ref-" + std::to_string(page) + ".png");
    commandOutput("mutool draw -q -B 1000 -w " + std::to_string(w) + " -h " + std::to_string(h) + " -o " + shellQuoted(out)
        + " " + shellQuoted(pdf) + " " + std::to_string(page) + " 2>/dev/null");
    return out;
}

struct TypeCase {
    std::string type;
    double maxDifference; // from mutool draw's picture
};

class EveryType : public ::testing::TestWithParam<TypeCase> {};

// The decoders the checks rely on; without them the checks cannot be made.
bool haveDecoders()
{
    return pdftest::commandWorks("mutool -v") && pdftest::commandWorks("identify -version")
        && pdftest::commandWorks("compare -version") && pdftest::commandWorks("convert -version");
}

TEST_P(EveryType, OneFittedImagePerPageThatDecodesLikeTheReference)
{
    if (!haveDecoders())
        GTEST_SKIP() << "mutool and ImageMagick are needed to decode the images";
    const TypeCase& c = GetParam();
    TempDir dir;
    const std::string pdf = dir / "two pages.pdf";
    pdftest::writeTwoPageSample(pdf);
    const std::string before = pdftest::ReadFile(pdf);
    std::filesystem::create_directory(dir / "out");
    const int W = 400, H = 300;
    std::vector<std::string> args = {"-B", "1000"};
    if (c.type == "svg")
        args = {"-a", dir.Path()};
    args.insert(args.end(), {"-w", std::to_string(W), "-h", std::to_string(H), "-o", dir / ("out/%d." + c.type), pdf});

    const auto run = runProgram(kMudraw, args);

    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(FileNamesIn(dir / "out"), (std::vector<std::string>{"1." + c.type, "2." + c.type}));
    EXPECT_EQ(pdftest::ReadFile(pdf), before) << "the input must stay untouched";
    const double aspects[] = {595.0 / 842.0, 842.0 / 595.0};
    for (int page = 1; page <= 2; ++page) {
        const std::string image = dir / ("out/" + std::to_string(page) + "." + c.type);
        const Size size = decodedSize(image, c.type, dir);
        SCOPED_TRACE(image);
        EXPECT_LE(size.w, W);
        EXPECT_LE(size.h, H);
        EXPECT_TRUE(size.w == W || size.h == H) << size.w << " x " << size.h << " does not fill the box";
        EXPECT_NEAR(double(size.w) / size.h, aspects[page - 1], 0.01);

        std::string decoded = image;
        if (c.type == "svg")
            decoded = dir / "svg-decoded.png";
        if (c.type == "wmf") {
            decoded = dir / "wmf-decoded.png";
            commandOutput("convert -density 96 " + shellQuoted(image) + " " + shellQuoted(decoded));
        }
        EXPECT_LE(difference(decoded, referenceImage(pdf, page, W, H, dir)), c.maxDifference);
    }
}

INSTANTIATE_TEST_SUITE_P(Mudraw, EveryType,
    ::testing::Values(TypeCase{"png", 0.0}, TypeCase{"bmp", 0.0}, TypeCase{"tiff", 0.0}, TypeCase{"wmf", 0.0},
        TypeCase{"jpg", 0.03}, TypeCase{"gif", 0.02}, TypeCase{"svg", 0.03}),
    [](const auto& info) { return info.param.type; });

TEST(Mudraw, NarrowBandsJoinWithoutSeamsInEveryLosslessType)
{
    if (!haveDecoders())
        GTEST_SKIP() << "mutool and ImageMagick are needed to decode the images";
    TempDir dir;
    const std::string pdf = dir / "in.pdf";
    pdftest::writeTwoPageSample(pdf);
    for (const std::string type : {"png", "bmp", "tiff", "wmf"}) {
        SCOPED_TRACE(type);
        const auto run = runProgram(kMudraw, {"-B", "7", "-w", "300", "-h", "300", "-o", dir / ("%d." + type), pdf});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        for (int page = 1; page <= 2; ++page) {
            std::string image = dir / (std::to_string(page) + "." + type);
            if (type == "wmf") {
                const std::string decoded = dir / "wmf-decoded.png";
                commandOutput("convert -density 96 " + shellQuoted(image) + " " + shellQuoted(decoded));
                image = decoded;
            }
            // Band edges may move anti-aliasing by a shade, never a shape.
            EXPECT_LE(difference(image, referenceImage(pdf, page, 300, 300, dir)), 0.01) << "page " << page;
        }
    }
}

struct Refusal {
    std::string type;
    int w, h;
    std::string says;
};

class OversizeRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(OversizeRefused, WithOneLineAndNoFile)
{
    const Refusal& c = GetParam();
    TempDir dir;
    const std::string pdf = dir / "in.pdf";
    pdftest::writeTwoPageSample(pdf);
    const auto run = runProgram(kMudraw,
        {"-B", "1000", "-w", std::to_string(c.w), "-h", std::to_string(c.h), "-o", dir / ("%d." + c.type), pdf});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"in.pdf"});
}

INSTANTIATE_TEST_SUITE_P(Mudraw, OversizeRefused,
    ::testing::Values(Refusal{"gif", 100000, 100000, "GIF"}, Refusal{"wmf", 60000, 30000, "WMF"},
        Refusal{"jpg", 70000, 70000, "JPEG"}, Refusal{"bmp", 60000, 60000, "BMP"}),
    [](const auto& info) { return info.param.type; });

struct BadInput {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string says;
};

TEST(Mudraw, UnusableInputsFailWithAReasonAndNoImages)
{
    const std::vector<BadInput> cases = {
        {"missing", [](const std::string&) {}, "cannot read"},
        {"garbage", [](const std::string& p) { pdftest::WriteFile(p, std::string(3000, 'x')); }, "PDF"},
        {"empty", [](const std::string& p) { pdftest::WriteFile(p, ""); }, "PDF"},
        {"locked",
            [](const std::string& p) {
                pdftest::writeTwoPageSample(p + ".plain");
                pdftest::encryptPdf(p + ".plain", p, "secret", "owner");
            },
            "password"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        const std::string pdf = dir / "in.pdf";
        c.make(pdf);
        const auto run = runProgram(kMudraw, {"-B", "1000", "-w", "200", "-h", "200", "-o", dir / "out/%d.png", pdf});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        EXPECT_TRUE(FileNamesIn(dir / "out").empty());
    }
}

TEST(Mudraw, ReadableOddInputsStillRender)
{
    const std::vector<BadInput> cases = {
        {"owner password only",
            [](const std::string& p) {
                pdftest::writeTwoPageSample(p + ".plain");
                pdftest::encryptPdf(p + ".plain", p, "", "owner");
            },
            ""},
        {"broken cross-reference table",
            [](const std::string& p) {
                pdftest::writeTwoPageSample(p + ".plain");
                std::string bytes = pdftest::ReadFile(p + ".plain");
                const size_t xref = bytes.rfind("startxref");
                bytes.replace(xref, std::string::npos, "startxref\n999999\n%%EOF\n");
                pdftest::WriteFile(p, bytes);
            },
            ""},
        {"images only", [](const std::string& p) { pdftest::writeImageOnlyPdf(p); }, ""},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "in.pdf";
        c.make(pdf);
        const auto run = runProgram(kMudraw, {"-B", "1000", "-w", "200", "-h", "200", "-o", dir / "%d.png", pdf});
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_TRUE(std::filesystem::exists(dir / "1.png"));
    }
}

TEST(Mudraw, NeverWritesOverItsInput)
{
    TempDir dir;
    const std::string pdf = dir / "1.png"; // a PDF under the first page's name
    pdftest::writeTwoPageSample(pdf);
    const std::string before = pdftest::ReadFile(pdf);
    const auto run = runProgram(kMudraw, {"-B", "1000", "-w", "200", "-h", "200", "-o", dir / "%d.png", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("would replace the input"), std::string::npos) << run.stderrText;
    EXPECT_EQ(pdftest::ReadFile(pdf), before);
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"1.png"});
}

// The window ends tools it no longer waits for with a kill and then counts
// the entries of the output folder: a killed run must leave none.
TEST(Mudraw, AKilledRunLeavesNothingInTheOutputFolder)
{
    TempDir dir;
    const std::string pdf = dir / "in.pdf";
    pdftest::writeTwoPageSample(pdf);
    std::filesystem::create_directory(dir / "out");
    // The largest size offered takes seconds a page: long enough to be killed mid-page.
    const int pid = pdftest::startProgram(kMudraw, {"-B", "1000", "-w", "60000", "-h", "30000", "-o", dir / "out/%d.png", pdf});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    pdftest::killProgram(pid);
    EXPECT_TRUE(FileNamesIn(dir / "out").empty()) << FileNamesIn(dir / "out").front();
}

TEST(Mudraw, MissingOutputFolderIsReported)
{
    TempDir dir;
    const std::string pdf = dir / "in.pdf";
    pdftest::writeTwoPageSample(pdf);
    const auto run = runProgram(kMudraw, {"-B", "1000", "-w", "200", "-h", "200", "-o", dir / "nowhere/%d.png", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("does not exist"), std::string::npos) << run.stderrText;
}

} // namespace
