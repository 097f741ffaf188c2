#include "filelist/Pickers.h"
#include "filelist/NameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/FileSystem.h"

using conversion::ConversionMode;

namespace {

class ScanFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(QUILLON_BINARY_DIR) / "tmp" / "scanfolder" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void Touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    std::vector<std::string> Names(ConversionMode mode, bool sorted = true) {
        auto paths = filelist::ScanFolder(dir.string(), mode, platform::RealFileSystem());
        std::vector<std::string> names;
        for (const auto& p : paths) {
            EXPECT_EQ(p.rfind(dir.string() + "/", 0), 0u) << p;
            names.push_back(std::filesystem::path(p).filename().string());
        }
        if (sorted) std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path dir;
};

TEST_F(ScanFolderTest, AcceptsExtensionsInAnyCaseOnly) {
    for (const char* n : {"a.DWG", "b.Dwg", "c.dxf", "d.dwg.bak", "e", "f.pdf", ".dwg"}) Touch(n);
    std::filesystem::create_directories(dir / "sub.dwg");
    std::ofstream(dir / "sub.dwg" / "inner.dwg") << "x";
    // ".dwg" alone is a name whose extension is ".dwg": accepted like any other.
    EXPECT_EQ(Names(ConversionMode::Cad2Version),
              (std::vector<std::string>{".dwg", "a.DWG", "b.Dwg", "c.dxf"}));
}

TEST_F(ScanFolderTest, EachModeTakesItsOwnKinds) {
    for (const char* n : {"x.PDF", "y.dwg", "p.dwf"}) Touch(n);
    EXPECT_EQ(Names(ConversionMode::Pdf2Cad), (std::vector<std::string>{"x.PDF"}));
    EXPECT_EQ(Names(ConversionMode::Cad2Dwf), (std::vector<std::string>{"p.dwf", "y.dwg"}));
    EXPECT_EQ(Names(ConversionMode::DwgDxf), (std::vector<std::string>{"y.dwg"}));
}

TEST_F(ScanFolderTest, FilesComeInTheOrderAFileManagerShows) {
    for (const char* n : {"plan10.dwg", "b.dwg", "Plan2.dwg", "A.dwg", "plan1.dwg", "图纸.dwg", "plan02.dwg"})
        Touch(n);
    EXPECT_EQ(Names(ConversionMode::Cad2Version, false),
              (std::vector<std::string>{"A.dwg", "b.dwg", "plan1.dwg", "Plan2.dwg", "plan02.dwg",
                                        "plan10.dwg", "图纸.dwg"}));
}

TEST(NameOrderTest, CaseAndNumbersAsAFileManagerSortsThem) {
    struct Case {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"a", "B", true},          {"B", "a", false},      {"2", "10", true},
        {"x9y", "x10y", true},     {"x10", "x9", false},   {"a", "a1", true},
        {"007", "7", true},        {"7", "007", false},     {"abc", "ABC", false},
        {"ABC", "abc", true},      {"a.dwg", "a1.dwg", true}, {"1", "1", false},
        {"99999999999999999999", "100000000000000000000", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filelist::NameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST_F(ScanFolderTest, EmptyOrMissingFolderYieldsNothing) {
    EXPECT_TRUE(Names(ConversionMode::Cad2Pdf).empty());
    EXPECT_TRUE(filelist::ScanFolder((dir / "missing").string(), ConversionMode::Cad2Pdf,
                                     platform::RealFileSystem())
                    .empty());
}

}  // namespace
