// mudraw.exe on hostile page trees, output patterns and names: it ends, writes where it
// was asked, and a failed run deletes no file it did not create.
#include "PdfFixtures.h"
#include <gtest/gtest.h>

namespace {
const std::string kMudraw = QUILLON_BINARY_DIR "/mudraw.exe";
const std::string kBox = "0 0 200 100";
} // namespace

TEST(MudrawHostile, PagesComeFromThePageTreeAsItIs) {
    struct Case {
        const char* what;
        int claimed, real;
    } cases[] = {
        {"claims 2147483647", 2147483647, 2},
        {"claims more than it holds", 5, 3},
        {"claims what it holds", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pdftest::TempDir dir;
        pdftest::WriteFile(dir / "in.pdf", pdftest::linePagesPdf(
                                               c.claimed, std::vector<std::string>(c.real, kBox)));
        std::filesystem::create_directory(dir / "out");
        auto run = pdftest::runProgram(
            kMudraw, {"-w", "200", "-h", "100", "-o", dir / "out/%d.png", dir / "in.pdf"});
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        std::vector<std::string> want;
        for (int i = 1; i <= c.real; ++i)
            want.push_back(std::to_string(i) + ".png");
        EXPECT_EQ(pdftest::FileNamesIn(dir / "out"), want);
    }
}

// Only the file name's %d is the page number; the input may look like an option.
TEST(MudrawHostile, FolderNamesAndDashNamesAreTakenAsTheyAre) {
    struct Case {
        const char* folder;
        const char* input;
    } cases[] = {
        {"plan %d", "in.pdf"},
        {"%d", "-in.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        pdftest::TempDir dir;
        pdftest::WriteFile(dir / c.input, pdftest::linePagesPdf(2, {kBox, kBox}));
        std::filesystem::create_directory(dir / c.folder);
        std::filesystem::create_directory(dir / "plan 1"); // where %d would lead
        auto run = pdftest::runProgram(
            "/bin/sh", {"-c", "cd '" + dir.Path() + "' && exec '" + kMudraw +
                                  "' -w 200 -h 100 -o '" + c.folder + "/%d.png' " + c.input});
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(pdftest::FileNamesIn(dir / c.folder),
                  (std::vector<std::string>{"1.png", "2.png"}));
        EXPECT_TRUE(pdftest::FileNamesIn(dir / "plan 1").empty());
    }
}

TEST(MudrawHostile, AFailedRunKeepsTheOlderFiles) {
    pdftest::TempDir dir;
    pdftest::WriteFile(dir / "in.pdf", pdftest::linePagesPdf(2, {kBox, kBox}));
    std::filesystem::create_directory(dir / "out");
    pdftest::WriteFile(dir / "out/1.png", "older page 1");
    std::filesystem::create_directory(dir / "out/2.png"); // page 2 cannot get its name
    auto run = pdftest::runProgram(
        kMudraw, {"-w", "200", "-h", "100", "-o", dir / "out/%d.png", dir / "in.pdf"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("/proc/self/fd"), std::string::npos) << run.stderrText;
    EXPECT_EQ(pdftest::ReadFile(dir / "out/1.png"), "older page 1");
    EXPECT_EQ(pdftest::FileNamesIn(dir / "out"),
              (std::vector<std::string>{"1.png", "2.png"})); // nothing hidden left
}
