// The multi-page line of PDF2CAD.exe's settings file, byte for byte on disk.
#include "conversion/Pdf2CadSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include "FileContents.h"

using test_support::ReadFile;

namespace conversion {
namespace {

namespace fs = std::filesystem;

class Pdf2CadSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("quillon-settings-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir / "Tools");
        m_path = (m_dir / "Tools" / "pdf2cad.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void Put(const std::string& bytes) {
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    std::string Get() const { return ReadFile(m_path); }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(Pdf2CadSettingsFile, RewriteExamples) {
    struct Row {
        const char* name;
        std::string before;
        bool several;
        std::string after;
    };
    const std::string longLine(300, 'x');
    const Row rows[] = {
        {"setting replaced, blank line dropped", "a=1\r\n\r\nmultipagedxf(ADDH)\r\nb=2\r\n", true,
         "a=1\r\nmultipagedxf(SINGLE)\r\nb=2"},
        {"no setting line: appended last", "x=1\r\ny=2\r\n", false, "x=1\r\ny=2\r\nmultipagedxf(ADDH)"},
        {"other letter case is not the setting", "multipagedxf(single)\r\n", true,
         "multipagedxf(single)\r\nmultipagedxf(SINGLE)"},
        {"both lines: wanted twice", "multipagedxf(SINGLE)\r\nk=v\r\nmultipagedxf(ADDH)\r\n", false,
         "multipagedxf(ADDH)\r\nk=v\r\nmultipagedxf(ADDH)"},
        {"blanks around it: not the setting", " multipagedxf(ADDH)\r\n", false,
         " multipagedxf(ADDH)\r\nmultipagedxf(ADDH)"},
        {"line feeds alone become CR LF", "a=1\nmultipagedxf(SINGLE)\nb=2", false,
         "a=1\r\nmultipagedxf(ADDH)\r\nb=2"},
        {"empty file", "", true, "multipagedxf(SINGLE)"},
        {"only blank lines", "\r\n\n\r\n", false, "multipagedxf(ADDH)"},
        {"bytes copied as they are", "名称=图纸\r\n\tz = 1 \r\n", true,
         "名称=图纸\r\n\tz = 1 \r\nmultipagedxf(SINGLE)"},
        {"a 300-character line is kept with the lines after it",
         "a=1\r\n" + longLine + "\r\nmultipagedxf(ADDH)\r\nb=2\r\n", true,
         "a=1\r\n" + longLine + "\r\nmultipagedxf(SINGLE)\r\nb=2"},
    };
    for (const Row& r : rows) {
        Put(r.before);
        WritePdf2CadMultiPage(m_path, r.several);
        EXPECT_EQ(Get(), r.after) << r.name;
        EXPECT_EQ(ReadPdf2CadMultiPage(m_path), r.after.find("multipagedxf(SINGLE)") != std::string::npos &&
                                                    r.several)
            << r.name;
        EXPECT_FALSE(fs::exists(m_path + ".new")) << r.name;
    }
}

TEST_F(Pdf2CadSettingsFile, MissingFileIsCreatedWithTheWantedLineOnly) {
    EXPECT_FALSE(ReadPdf2CadMultiPage(m_path));
    WritePdf2CadMultiPage(m_path, false);
    EXPECT_EQ(Get(), "multipagedxf(ADDH)");
    WritePdf2CadMultiPage(m_path, true);
    EXPECT_EQ(Get(), "multipagedxf(SINGLE)");
    EXPECT_TRUE(ReadPdf2CadMultiPage(m_path));
}

TEST_F(Pdf2CadSettingsFile, MissingToolsFolderWritesNothing) {
    fs::remove_all(m_dir / "Tools");
    WritePdf2CadMultiPage(m_path, true);
    EXPECT_FALSE(fs::exists(m_dir / "Tools"));
}

TEST_F(Pdf2CadSettingsFile, UnwritablePathStaysAsItWas) {
    // A folder where the file should be: it can be neither read nor replaced.
    fs::create_directory(m_path);
    fs::path inside = fs::path(m_path) / "keep";
    std::ofstream(inside) << "k";
    EXPECT_FALSE(ReadPdf2CadMultiPage(m_path));
    WritePdf2CadMultiPage(m_path, true);
    EXPECT_TRUE(fs::is_directory(m_path));
    EXPECT_TRUE(fs::exists(inside));
    EXPECT_FALSE(fs::exists(m_path + ".new"));
}

TEST_F(Pdf2CadSettingsFile, ReadFindsOnlyTheExactSeveralLine) {
    struct Row {
        std::string bytes;
        bool several;
    };
    const Row rows[] = {
        {"multipagedxf(SINGLE)", true},
        {"a=1\r\nmultipagedxf(SINGLE)\r\n", true},
        {"multipagedxf(ADDH)\r\n", false},
        {"a=1\r\nb=2", false},
        {"multipagedxf(single)\r\n", false},
        {"multipagedxf(SINGLE) \r\n", false},
        {"multipagedxf(SINGLE)\r\r\n", false},
        {std::string(300, 'y') + "\r\nmultipagedxf(SINGLE)\r\n", true},
        {"", false},
    };
    for (const Row& r : rows) {
        Put(r.bytes);
        EXPECT_EQ(ReadPdf2CadMultiPage(m_path), r.several) << r.bytes.substr(0, 40);
    }
}

TEST(Pdf2CadSettingsText, NoReadableFileGivesTheWantedLine) {
    EXPECT_EQ(RewritePdf2CadSettings(std::nullopt, true), "multipagedxf(SINGLE)");
    EXPECT_EQ(RewritePdf2CadSettings(std::nullopt, false), "multipagedxf(ADDH)");
}

}  // namespace
}  // namespace conversion
