// OdPdfExportEx on damaged and hostile drawings: no wrong success, and names that look
// like options are still paths.
#include "BuilderArgs.h"
#include "ExportCommand.h"
#include "HostileDxf.h"
#include "RenderTestSupport.h"
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace cadtest;

TEST(OdPdfExportExHostile, DamagedInputIsNamedOrRefused) {
    struct Case {
        const char* what;
        std::string dxf;
        int exitCode;
        const char* note;
    };
    const Case cases[] = {
        {"one moved line end",
         DxfText({DxfLine("0", "0", "21.6", "3"), DxfLine("0", "0", "2.9e155", "3")}), 0,
         "OdPdfExportEx: input is damaged; damaged, left out: LINE \xC3\x97"
         "1\n"},
        {"arc at 1.5e156 degrees", DxfText({DxfArc("1", "1.5e156", "10")}), 1, ""},
        {"sound", DxfText({DxfArc("1", "7200", "10")}), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string in = (dir / "in.dxf"), out = (dir / "out.pdf");
        WriteFile(in, c.dxf);
        ProcessResult r = RunProgram({rendertest::ExporterPath(), in, out});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, c.note);
        EXPECT_EQ(FileExists(out), c.exitCode == 0);
        if (c.exitCode == 0) {
            std::string info = rendertest::CommandOutput("pdfinfo " + rendertest::Quote(out));
            EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        } else {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// Input and output come first and are paths, however they begin.
TEST(OdPdfExportExHostile, NamesStartingWithADashArePaths) {
    TempDir dir;
    WriteFile((dir / "-plan.dxf"), DxfText({DxfLine("0", "0", "21.6", "3")}));
    for (const char* out : {"-plan.pdf", "--outputcolor.pdf"}) {
        SCOPED_TRACE(out);
        ProcessResult r = RunProgram({"/bin/sh", "-c",
                                      "cd " + rendertest::Quote(dir.Path()) + " && exec " +
                                          rendertest::Quote(rendertest::ExporterPath()) +
                                          " -plan.dxf " + out + " --bkcolor black"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(FileExists((dir / out)));
    }
}

// A block inserted a thousand, a million and ten billion times against a budget of 4 MB: what
// fits is drawn whole and silently, the rest is cut where the budget ends and the note says so.
TEST(OdPdfExportExHostile, FanOutEndsAtTheBudgetAndIsNamed) {
    struct Case {
        int levels;
        bool cut;
    } cases[] = {{3, false}, {6, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels of ten");
        TempDir dir;
        odpdf::ExportCommand cmd;
        cmd.input = dir / "in.dxf";
        cmd.output = dir / "out.pdf";
        cmd.render.budgetBytes = std::size_t(4) << 20;
        WriteFile(cmd.input, DxfFanOut(c.levels, 10));
        std::string error, note;
        ASSERT_EQ(odpdf::RunExportCommand(cmd, error, note), 0) << error;
        EXPECT_EQ(note.find("drawing too large to draw in full") != std::string::npos, c.cut) << note;
        if (c.cut)
            EXPECT_NE(note.find("block references multiplied"), std::string::npos) << note;
        std::string info = rendertest::CommandOutput("pdfinfo " + rendertest::Quote(cmd.output));
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    }
}
