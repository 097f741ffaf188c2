#include "conversion/CommandLine.h"

#include <gtest/gtest.h>

#include "WindowsSplit.h"

namespace conversion {
namespace {

using Argv = std::vector<std::string>;

TEST(CommandLine, RendersPiecesAsTheyStandAndQuotesPaths) {
    CommandLine c;
    c.Quoted("/opt/q/Tools/OdCopyEx.exe").Text(" ").Quoted("/a b/in.dwg").Text(" ");
    c.Quoted("/o/x.dxf").Text(" ").Text("").Text(" dxf");
    EXPECT_EQ(c.Render(), "\"/opt/q/Tools/OdCopyEx.exe\" \"/a b/in.dwg\" \"/o/x.dxf\"  dxf");
    EXPECT_EQ(c.Argv(), (Argv{"/opt/q/Tools/OdCopyEx.exe", "/a b/in.dwg", "/o/x.dxf", "dxf"}));
}

TEST(CommandLine, DoubledBlanksMakeNoEmptyArguments) {
    CommandLine c;
    c.Text(" ").Text("--geom-res ").Text(" ").Text("600").Text(" ").Text(" --color-policy AsIs");
    EXPECT_EQ(c.Render(), " --geom-res  600  --color-policy AsIs");
    EXPECT_EQ(c.Argv(), (Argv{"--geom-res", "600", "--color-policy", "AsIs"}));
}

TEST(CommandLine, AQuotedPathStaysOneArgumentWhateverItHolds) {
    // Rendered, such a path would be split or cut by the receiving program; from the
    // vector it arrives whole.
    const std::string tricky = "/x/say \"hi\"\nand  more.dwg";
    CommandLine c;
    c.Quoted("/t/tool.exe").Text(" ").Quoted(tricky).Text(" B6");
    EXPECT_EQ(c.Argv(), (Argv{"/t/tool.exe", tricky, "B6"}));
    EXPECT_EQ(c.Render(), "\"/t/tool.exe\" \"" + tricky + "\" B6");
}

TEST(CommandLine, EmptyQuotedPathIsAnEmptyArgumentAndEmptyLineHasNone) {
    CommandLine c;
    c.Quoted("/t/tool.exe").Text(" ").Quoted("");
    EXPECT_EQ(c.Render(), "\"/t/tool.exe\" \"\"");
    EXPECT_EQ(c.Argv(), (Argv{"/t/tool.exe", ""}));
    EXPECT_EQ(CommandLine{}.Render(), "");
    EXPECT_TRUE(CommandLine{}.Argv().empty());
}

TEST(CommandLine, QuotedPieceGluedToTextJoinsOneArgument) {
    CommandLine c;
    c.Text("-o").Quoted("/a b/%d.png").Text("x y");
    EXPECT_EQ(c.Render(), "-o\"/a b/%d.png\"x y");
    EXPECT_EQ(c.Argv(), (Argv{"-o/a b/%d.pngx", "y"}));
    EXPECT_EQ(c.Argv(), test::WindowsSplit(c.Render()));
}

TEST(CommandLine, AppendKeepsPieces) {
    CommandLine args;
    args.Quoted("/in.dwg").Text(" ").Quoted("/out.dwf").Text(" ").Text("B6");
    CommandLine full;
    full.Quoted("/E/Tools/OdDwfExportEx.exe").Text(" ").Append(args);
    EXPECT_EQ(full.Render(), "\"/E/Tools/OdDwfExportEx.exe\" \"/in.dwg\" \"/out.dwf\" B6");
    EXPECT_EQ(full.Pieces().size(), 7u);
}

}  // namespace
}  // namespace conversion
