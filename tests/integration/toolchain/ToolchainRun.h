#pragma once
// One run of the window's conversion pipeline with the real converter programs: the
// page's controls as the window holds them, the option reader, the job table builder
// and the worker procedures, several workers sharing one table.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/ConversionMode.h"
#include "conversion/ConvertJob.h"
#include "platform/LocalTime.h"

namespace toolchain {

// The state of the current mode page and the two window-wide output controls, as the
// skin's controls would report it.
struct PageState {
    conversion::ConversionMode mode = conversion::ConversionMode::None;
    std::map<std::string, bool> options;       // page options by name (absent: missing)
    std::map<std::string, std::string> texts;  // combo texts by name
    std::map<std::string, int> indexes;        // combo indexes by name
    bool oldDir = true;                        // "opt_OldDir"
    std::string outPath;                       // "outpath"
};

// What a row shows once its job is done.
struct RowResult {
    conversion::ConvertJob job;
    std::string text;    // last text of the percentage label
    std::string colour;  // last "forecolor" of the bar
    std::string value;   // last position of the bar
    bool Done() const;   // "100%" on a full green bar
    bool Failed() const; // "失败" on a red bar
};

// Builds the run's job table from `inputs` (one row each) with a clock that stands
// at `instant`, and runs it through OnConverProc, or OnP2DConverProc for the
// PDF-to-CAD mode, until every job is done.
std::vector<RowResult> RunConversion(const PageState& page, const std::vector<std::string>& inputs,
                                     const platform::LocalTime& instant);

// A fixed instant of its own for every test: intermediate files of all test programs
// share the build's output/ folder, where tests running at the same time must not pick
// the same names.
platform::LocalTime InstantFor(std::string_view testName);

// The build folder, where the window's executable and its tools lie ("/" at the end).
std::string ModuleDir();
bool ToolsPresent();
std::optional<std::filesystem::path> CorpusDir();  // nullopt without the corpus

// A fresh folder for one test's inputs and outputs, inside the build.
std::filesystem::path FreshWorkDir(const std::string& name);
// Copies `source` into `dir` under `name` (its own file name when empty).
std::string CopyInput(const std::filesystem::path& source, const std::filesystem::path& dir,
                      const std::string& name = {});

// The program `argv` names, run again with its standard error kept.
struct ToolRun {
    int exitCode = -1;
    std::string stderrText;
};
ToolRun RunKeepingStderr(const std::vector<std::string>& argv, const std::filesystem::path& errFile);

}  // namespace toolchain
