#pragma once
// Outputs handed to readers that share no code with the converters: ezdxf for DXF,
// pdfinfo and pdftoppm for PDF, imagemagick for images, an XML parser for SVG. One
// reader process checks a whole batch.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace toolchain {

enum class Reader { Dxf, Pdf, Image, ImageColours, BigPng, Svg };

// What a reader found in one file: "ok" is "1" when it accepted the file, "reason"
// says why not; the other keys depend on the reader (see check_outputs.py).
struct Findings {
    std::map<std::string, std::string> fields;
    bool Ok() const;
    std::string Get(const std::string& key) const;
    double Number(const std::string& key) const;  // -1 when absent
    std::string Describe() const;                 // every field, for a failure message
};

class IndependentReader {
public:
    void Add(Reader reader, const std::string& path);
    // Runs the readers; a file the batch did not report maps to ok=0.
    std::map<std::string, Findings> Run(const std::filesystem::path& workDir) const;

private:
    std::vector<std::pair<Reader, std::string>> m_files;
};

}  // namespace toolchain
