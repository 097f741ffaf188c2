#include "batch/ModeWords.h"

#include <array>

namespace batch {

namespace {

// In page order, as ConversionMode numbers them.
constexpr std::array<std::string_view, 6> kWords{"cad2version", "cad2pdf", "cad2pic",
                                                 "pdf2cad",     "dwgdxf",  "cad2dwf"};

} // namespace

std::string_view ModeWord(conversion::ConversionMode mode) {
    const int i = static_cast<int>(mode);
    return i >= 0 && i < static_cast<int>(kWords.size()) ? kWords[static_cast<std::size_t>(i)] : "";
}

conversion::ConversionMode ModeOfWord(std::string_view word) {
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (kWords[i] == word)
            return conversion::ModeFromPage(static_cast<int>(i));
    return conversion::ConversionMode::None;
}

} // namespace batch
