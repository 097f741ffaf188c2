// An earlier run's output is found by its name with any stamp in it, and counts only
// when it is newer than the input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "batch/BatchOptions.h"
#include "batch/ExistingOutput.h"

namespace {

namespace fs = std::filesystem;
using conversion::ConversionKind;

TEST(ExistingOutput, NamesWithAStampBetweenPrefixAndSuffix) {
    struct Case {
        const char* name;
        bool stamped;
    };
    for (const Case& c : std::vector<Case>{
             {"a.dwg2024-03-07_09_05_41_007.pdf", true},
             {"a.dwg2024-03-07_09_05_41_007.pdf.part", false},
             {"a.dwg2024-03-07_09_05_41_07.pdf", false},
             {"a.dwg2024-03-07-09_05_41_007.pdf", false},
             {"a.dwg2024-03-07_09_05_41_0x7.pdf", false},
             {"b.dwg2024-03-07_09_05_41_007.pdf", false},
             {"a.dwg.pdf", false},
         })
        EXPECT_EQ(batch::IsStampedName(c.name, "a.dwg", ".pdf"), c.stamped) << c.name;
}

void Write(const fs::path& p) {
    std::ofstream(p) << "x";
}

TEST(ExistingOutput, OnlyAnOutputNewerThanTheInputCounts) {
    test_support::TempDir dir;
    const fs::path in = fs::path(dir.Path()) / "a.dwg";
    const fs::path out = fs::path(dir.Path()) / "a.dwg2024-03-07_09_05_41_007.pdf";
    Write(in);
    Write(out);
    const auto options = batch::DefaultOptions(conversion::ConversionMode::Cad2Pdf);
    fs::last_write_time(in, fs::last_write_time(out) - std::chrono::seconds(10));
    EXPECT_EQ(batch::ExistingOutputs().FreshOutput(in.string(), ConversionKind::Cad2Pdf, options),
              out.string());
    fs::last_write_time(in, fs::last_write_time(out) + std::chrono::seconds(10));
    EXPECT_FALSE(
        batch::ExistingOutputs().FreshOutput(in.string(), ConversionKind::Cad2Pdf, options));
}

TEST(ExistingOutput, InACustomFolderAndAsAFolderOfPages) {
    test_support::TempDir dir;
    const fs::path in = fs::path(dir.Path()) / "a.dwg";
    Write(in);
    fs::last_write_time(in, fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto options = batch::DefaultOptions(conversion::ConversionMode::Cad2Pic);
    options.toInputFolder = false;
    options.customFolder = dir / "out";
    const fs::path pages = fs::path(options.customFolder) / "a2024-03-07_09_05_41_007";
    fs::create_directories(pages);
    // An empty folder of pages is what a stopped run leaves before its first page.
    EXPECT_FALSE(
        batch::ExistingOutputs().FreshOutput(in.string(), ConversionKind::Cad2Pic, options));
    Write(pages / "1.png");
    EXPECT_EQ(batch::ExistingOutputs().FreshOutput(in.string(), ConversionKind::Cad2Pic, options),
              pages.string());
}

} // namespace
