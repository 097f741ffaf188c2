#pragma once
// Plumbing shared by the renderer, exporter and viewer tests: temporary
// folders, running a program, and reading rasterised pages.
#include "FileContents.h"
#include "TempDir.h"
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

using test_support::FileNamesIn;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};
// Runs `program` with `args` (no shell) and waits for it.
RunResult Run(const std::string& program, const std::vector<std::string>& args);
// Standard output of a command line run by the shell.
std::string CommandOutput(const std::string& commandLine);
std::string Quote(const std::string& s); // for the shell

struct Raster {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};
// A binary PPM (P6, 8 bit) as written by pdftoppm and ImageMagick.
Raster ReadPpm(const std::string& path);
// Page 1 of a PDF at `dpi`; also written as PNG to `pngCopy` when given.
Raster RasterizePdf(const std::string& pdf, int dpi, const std::string& pngCopy = {});

std::vector<std::string> CorpusFiles(const std::string& dir, const std::string& extension);


} // namespace rendertest
