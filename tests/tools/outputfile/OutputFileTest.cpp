#include "FileContents.h"
#include "TempDir.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <outputfile/AtomicFile.h>
#include <outputfile/SameFile.h>

namespace {

using test_support::FileNamesIn;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

TEST(AtomicFile, AppearsOnlyWhenCommittedAndReplacesAnOlderFile) {
    TempDir dir;
    WriteFile(dir / "out.dxf", "old");
    {
        outputfile::AtomicFile file(dir / "out.dxf");
        std::ofstream(file.TempPath(), std::ios::binary) << "new";
        EXPECT_EQ(ReadFile(dir / "out.dxf"), "old"); // readers never see half a file
        std::string error;
        ASSERT_TRUE(file.Commit(error)) << error;
    }
    EXPECT_EQ(ReadFile(dir / "out.dxf"), "new");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{"out.dxf"});
}

TEST(AtomicFile, LeavesNothingWhenNotCommittedOrTheFolderIsMissing) {
    TempDir dir;
    {
        outputfile::AtomicFile file(dir / "out.pdf");
        std::ofstream(file.TempPath(), std::ios::binary) << "half";
    }
    EXPECT_TRUE(FileNamesIn(dir.Path()).empty());

    outputfile::AtomicFile lost(dir / "missing/out.pdf");
    std::string error;
    EXPECT_FALSE(lost.Commit(error));
    EXPECT_NE(error.find("missing/out.pdf"), std::string::npos) << error;
    EXPECT_TRUE(FileNamesIn(dir.Path()).empty());
}

// A name at the file system's limit (255 bytes) is written like any other, by both ways
// of writing: unnamed first where the folder allows it, under a hidden name otherwise.
TEST(AtomicFile, ANameAtTheFileSystemsLimitIsWritten) {
    TempDir dir;
    std::string name;
    while (name.size() + 3 + 4 <= 255)
        name += "图";
    name += ".dxf";
    ASSERT_LE(name.size(), 255u);
    outputfile::AtomicFile file(dir / name);
    std::ofstream(file.TempPath(), std::ios::binary) << "drawing";
    std::string error;
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(ReadFile(dir / name), "drawing");
    EXPECT_EQ(FileNamesIn(dir.Path()), std::vector<std::string>{name});
}

TEST(SameFile, AnOutputThatWouldOverwriteItsInputIsRecognised) {
    TempDir dir;
    WriteFile(dir / "in.pdf", "x");
    std::filesystem::create_hard_link(dir / "in.pdf", dir / "link.pdf");
    struct Case {
        const char* what;
        std::string input, output;
        bool same;
    };
    const Case cases[] = {
        {"the same path", dir / "in.pdf", dir / "in.pdf", true},
        {"another spelling", dir / "in.pdf", dir.Path() + "/./sub/../in.pdf", true},
        {"another name of the file", dir / "in.pdf", dir / "link.pdf", true},
        {"another file", dir / "in.pdf", dir / "out.pdf", false},
        {"an input that is not there yet", dir / "new.pdf", dir / "new.pdf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outputfile::SameFile(c.input, c.output), c.same);
    }
}

} // namespace
