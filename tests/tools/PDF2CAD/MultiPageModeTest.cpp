#include "MultiPageMode.h"

#include "PdfFixtures.h"

#include <gtest/gtest.h>

using pdf2cad::MultiPageMode;

TEST(MultiPageMode, OnlyAnExactSettingLineCounts)
{
    struct Case {
        const char* name;
        std::string text;
        MultiPageMode expected;
    };
    const Case cases[] = {
        {"single among other lines, CR LF", "a=1\r\nmultipagedxf(SINGLE)\r\nb=2", MultiPageMode::SingleFiles},
        {"side by side", "multipagedxf(ADDH)\n", MultiPageMode::AddHorizontally},
        {"other letter case", "multipagedxf(single)\n", MultiPageMode::AddHorizontally},
        {"blank before", " multipagedxf(SINGLE)\n", MultiPageMode::AddHorizontally},
        {"first setting line wins", "multipagedxf(ADDH)\r\nmultipagedxf(SINGLE)\r\n", MultiPageMode::AddHorizontally},
        {"no setting", "x=y\n\n", MultiPageMode::AddHorizontally},
    };
    pdftest::TempDir dir;
    for (const Case& c : cases) {
        pdftest::WriteFile(dir / "pdf2cad.ini", c.text);
        EXPECT_EQ(pdf2cad::ReadMultiPageMode(dir / "pdf2cad.ini"), c.expected) << c.name;
    }
    EXPECT_EQ(pdf2cad::ReadMultiPageMode(dir / "missing.ini"), MultiPageMode::AddHorizontally);
}
