// PDF2CAD.exe, one drawing per page, on hostile page trees: it ends, converts the pages
// the file holds, and a failed run leaves the older drawings as they were.
#include "PdfFixtures.h"
#include <gtest/gtest.h>

namespace {
const std::string kPdf2Cad = QUILLON_BINARY_DIR "/Tools/PDF2CAD.exe";
const std::string kBox = "0 0 200 100";

std::string singleFiles(const pdftest::TempDir& dir) {
    pdftest::WriteFile(dir / "pdf2cad.ini", "multipagedxf(SINGLE)\r\n");
    return dir / "pdf2cad.ini";
}
} // namespace

TEST(Pdf2CadHostile, OneFilePerPageOfThePageTreeAsItIs) {
    struct Case {
        const char* what;
        int claimed;
        std::vector<std::string> boxes;
        int exitCode;
        std::vector<std::string> files; // in out/ afterwards
    } cases[] = {
        {"claims 2147483647", 2147483647, {kBox, kBox}, 0, {"older.txt", "plan.dxf", "plan_2.dxf"}},
        {"claims more than it holds",
         5,
         {kBox, kBox, kBox},
         0,
         {"older.txt", "plan.dxf", "plan_2.dxf", "plan_3.dxf"}},
        // Page 2 cannot get its name: page 1 was converted, yet the older plan.dxf stays.
        {"later page fails", 2, {kBox, kBox}, 1, {"older.txt", "plan.dxf", "plan_2.dxf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pdftest::TempDir dir;
        pdftest::WriteFile(dir / "in.pdf", pdftest::linePagesPdf(c.claimed, c.boxes));
        std::filesystem::create_directory(dir / "out");
        pdftest::WriteFile(dir / "out/plan.dxf", "older drawing");
        pdftest::WriteFile(dir / "out/older.txt", "not ours");
        if (c.exitCode != 0)
            std::filesystem::create_directory(dir / "out/plan_2.dxf");
        auto run =
            pdftest::runProgram(kPdf2Cad, {dir / "in.pdf", dir / "out/plan.dxf", singleFiles(dir)});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        EXPECT_EQ(pdftest::FileNamesIn(dir / "out"), c.files);
        const std::string plan = pdftest::ReadFile(dir / "out/plan.dxf");
        if (c.exitCode == 0)
            EXPECT_NE(plan.find("LINE"), std::string::npos);
        else
            EXPECT_EQ(plan, "older drawing");
    }
}
