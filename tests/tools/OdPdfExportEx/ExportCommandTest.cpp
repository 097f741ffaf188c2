// The exporter's command line: exactly what the window builds, and refusals.
#include "BuilderArgs.h"
#include "ExportCommand.h"
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

struct LineCase {
    const char* name;
    PdfRequest request;
    double width, height;
    bool gray, dark;
    int res;
};

class BuiltLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BuiltLines, ParseAsAsked)
{
    const LineCase& c = GetParam();
    BuiltCommand built = BuildPdfCommand("/d/a b.dxf", "/out", c.request);
    odpdf::ExportCommand cmd;
    std::string error;
    ASSERT_TRUE(odpdf::ParseExportCommand(built.argv, cmd, error)) << built.rendered << ": " << error;
    EXPECT_EQ(cmd.input, "/d/a b.dxf");
    EXPECT_EQ(cmd.output, built.output);
    EXPECT_EQ(cmd.page.width, c.width);
    EXPECT_EQ(cmd.page.height, c.height);
    EXPECT_EQ(cmd.render.gray, c.gray);
    EXPECT_EQ(cmd.render.darkBackground, c.dark);
    EXPECT_EQ(cmd.geomRes, c.res);
    EXPECT_EQ(cmd.colorRes, c.res);
    EXPECT_EQ(cmd.bwRes, c.res);
}

INSTANTIATE_TEST_SUITE_P(Builder, BuiltLines, ::testing::Values(
    LineCase{"Defaults", {}, 800, 600, false, false, 600},
    LineCase{"Grey", {false, true}, 800, 600, true, false, 600},
    LineCase{"BlackBackground", {true, false}, 800, 600, false, true, 600},
    LineCase{"OddPageAndQuality", {true, true, std::string("1280 * 728"), "4800"}, 1280, 728, false, false, 4800},
    LineCase{"PageWithoutSize", {true, true, std::string("custom"), "600"}, 800, 600, false, false, 600},
    LineCase{"NoPageCombo", {true, true, std::nullopt, "600"}, 800, 600, false, false, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportCommandLine, TheDocumentedExampleWordForWord)
{
    // "OdPdfExportEx.exe "/d/a.dxf" "/d/a.dxf2024-03-07_09_05_41_007.pdf" --paper Custom --paper-width 800
    //  --paper-height 600 --geom-res 600 --color-res 600 --bw-res 600 --color-policy AsIs", split
    std::vector<std::string> argv{"/d/a.dxf", "/d/a.dxf2024-03-07_09_05_41_007.pdf", "--paper", "Custom",
                                  "--paper-width", "800", "--paper-height", "600", "--geom-res", "600",
                                  "--color-res", "600", "--bw-res", "600", "--color-policy", "AsIs"};
    odpdf::ExportCommand cmd;
    std::string error;
    ASSERT_TRUE(odpdf::ParseExportCommand(argv, cmd, error)) << error;
    EXPECT_EQ(cmd.output, "/d/a.dxf2024-03-07_09_05_41_007.pdf");
    EXPECT_FALSE(cmd.render.gray);
}

TEST(ExportCommandLine, TheBuilderTextKeepsItsDoubledBlanks)
{
    BuiltCommand built = BuildPdfCommand("/d/a.dxf", "/out", {});
    EXPECT_NE(built.rendered.find("--geom-res  600 --color-res 600 --bw-res 600  --color-policy AsIs"), std::string::npos)
        << built.rendered;
    for (const auto& a : built.argv) EXPECT_FALSE(a.empty()) << built.rendered;
}

struct BadCase { const char* name; std::vector<std::string> argv; const char* reasonHas; };
class BadLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLines, AreRefusedWithAReason)
{
    odpdf::ExportCommand cmd;
    std::string error;
    EXPECT_FALSE(odpdf::ParseExportCommand(GetParam().argv, cmd, error));
    EXPECT_NE(error.find(GetParam().reasonHas), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Refusals, BadLines, ::testing::Values(
    BadCase{"Nothing", {}, "usage"},
    BadCase{"OnlyInput", {"a.dxf"}, "usage"},
    BadCase{"ThreePaths", {"a.dxf", "b.pdf", "c.pdf"}, "usage"},
    BadCase{"UnknownOption", {"a.dxf", "b.pdf", "--scale", "2"}, "--scale"},
    BadCase{"MissingValue", {"a.dxf", "b.pdf", "--color-policy"}, "needs a value"},
    BadCase{"WidthNotANumber", {"a.dxf", "b.pdf", "--paper-width", "8OO"}, "--paper-width"},
    BadCase{"WidthZero", {"a.dxf", "b.pdf", "--paper-width", "0"}, "--paper-width"},
    BadCase{"HeightHuge", {"a.dxf", "b.pdf", "--paper-height", "1e9"}, "--paper-height"},
    BadCase{"UnknownPolicy", {"a.dxf", "b.pdf", "--color-policy", "Sepia"}, "Sepia"},
    BadCase{"EmptyPath", {"", "b.pdf"}, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
