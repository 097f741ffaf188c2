#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mudraw {

// What one run of the renderer is asked to do.
struct DrawOptions {
    int bandHeight = 1000;             // -B: rows rendered and encoded at a time
    int width = 0;                     // -w: each page fitted within width x height
    int height = 0;                    // -h
    std::string outputPattern;         // -o: "%d" becomes the page number from 1
    std::string workFolder;            // -a: scratch folder offered by the caller (kept, unused)
    std::string input;                 // the PDF
    std::vector<std::string> warnings; // ignored arguments, reported on stderr
};

// Largest width or height accepted; beyond it no renderer can address the rows.
inline constexpr int kMaxSide = 1'000'000;

// Parses the arguments after the program name. On failure returns nothing and
// sets `error` to a one-line reason.
std::optional<DrawOptions> ParseDrawOptions(const std::vector<std::string>& args,
                                            std::string& error);

} // namespace mudraw
