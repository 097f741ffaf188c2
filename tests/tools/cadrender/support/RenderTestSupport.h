#pragma once
// Plumbing shared by the renderer, exporter and viewer tests: temporary
// folders, running a program, and reading rasterised pages.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    std::vector<std::string> Names() const; // sorted

private:
    std::filesystem::path m_path;
};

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

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace rendertest
