// The page layout of PDF to CAD reaches the converter through a settings file of the
// run's own: the installed one, which the window and other batches read, stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BatchProgram.h"
#include "FileContents.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace batch_test;

// Keeps the settings file it was given and writes an empty drawing.
constexpr const char* kRecordingConverter = R"(#!/bin/sh
cat "$3" >> "$(dirname "$0")/../seen.ini"
: > "$2"
)";

TEST(BatchPdfLayout, TheToolReadsTheRunsLayoutAndTheInstalledSettingsStay) {
    const std::string installed = "units(mm)\r\nmultipagedxf(ADDH)";
    for (const auto& [layout, line] : {std::pair{"one-per-page", "multipagedxf(SINGLE)"},
                                       std::pair{"side-by-side", "multipagedxf(ADDH)"}}) {
        SCOPED_TRACE(layout);
        test_support::TempDir dir;
        fs::create_directories(dir / "prog/Tools");
        fs::copy_file(QUILLON_BATCH, dir / "prog/quillon-batch");
        std::ofstream(dir / "prog/Tools/PDF2CAD.exe") << kRecordingConverter;
        fs::permissions(dir / "prog/Tools/PDF2CAD.exe", fs::perms::owner_all);
        test_support::WriteFile(dir / "prog/Tools/pdf2cad.ini", installed);
        fs::create_directories(dir / "in");
        std::ofstream(dir / "in/a.pdf") << "%PDF-1.4";

        const Ran ran = RunBatch(
            {"--mode", "pdf2cad", "--pdf-layout", layout, "--out", dir / "out", dir / "in"},
            dir / "prog/quillon-batch");
        EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
        const std::string seen = test_support::ReadFile(dir / "prog/seen.ini");
        EXPECT_NE(seen.find("units(mm)"), std::string::npos) << seen;
        EXPECT_NE(seen.find(line), std::string::npos) << seen;
        EXPECT_EQ(test_support::ReadFile(dir / "prog/Tools/pdf2cad.ini"), installed);
        EXPECT_TRUE(fs::is_empty(dir / "prog/output"));
    }
}

} // namespace
