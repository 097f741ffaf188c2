// 0 when every file converted, 1 when some did not, 2 for a usage error told in one
// line that names what was wrong, before anything is converted or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BatchProgram.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace batch_test;

TEST(BatchExitCodes, TellHowTheRunWent) {
    test_support::TempDir dir;
    WriteTinyDxf(dir / "good/a.dxf");
    WriteTinyDxf(dir / "good/b.dxf");
    WriteTinyDxf(dir / "mixed/a.dxf");
    std::ofstream(dir / "mixed/broken.dxf") << "garbage";
    std::ofstream(dir / "notes.txt") << "text";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string told; // on stderr for a usage error, on stdout otherwise
    };
    const std::vector<Case> cases{
        {{"--mode", "cad2pdf", dir / "good"}, 0, "2 files: 2 converted, 0 failed"},
        {{"--mode", "cad2pdf", dir / "mixed"}, 1, "2 files: 1 converted, 1 failed"},
        {{"--mode", "cad2pdf", "--quality", "650", dir / "good"}, 2, "--quality"},
        {{"--mode", "cad2pdf", "--image", "png", dir / "good"}, 2, "--image"},
        {{"--mode", "cad2pdf", dir / "missing"}, 2, dir / "missing"},
        {{"--mode", "cad2pdf", dir / "notes.txt"}, 2, dir / "notes.txt"},
        {{"--mode", "cad2pdf", "--report", dir / "no/such/folder/r.jsonl", dir / "good"},
         2,
         "--report"},
        {{"--help"}, 0, "--skip-existing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Ran ran = RunBatch(c.args);
        EXPECT_EQ(ran.exitCode, c.exitCode) << ran.out << ran.err;
        const std::string& told = c.exitCode == 2 ? ran.err : ran.out;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        if (c.exitCode == 2) {
            EXPECT_TRUE(ran.err.starts_with("quillon-batch: ")) << ran.err;
            EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
            EXPECT_EQ(ran.out, "");
        }
    }
    // Usage errors converted nothing.
    EXPECT_EQ(FilesUnder(dir / "good").size(), 2u + 2u);
}

} // namespace
