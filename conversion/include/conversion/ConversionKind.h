#pragma once
// What one file becomes, decided per file from the mode, the page options and the
// file's own extension.
#include <optional>
#include <string_view>

#include "conversion/ConversionMode.h"

namespace conversion {

enum class ConversionKind {
    VersionToDwg,
    VersionToDxf,
    Cad2Pdf,
    Cad2Pic,
    Pdf2Dwg,
    Pdf2Dxf,
    Dwg2Dxf,
    Dxf2Dwg,
    Dwf2Dwg,
    Dwg2Dwf,
};

// nullopt for mode None, and in mode 4 for an input that is neither ".dwg" nor ".dxf"
// (the pickers never let one in).
std::optional<ConversionKind> DecideKind(ConversionMode mode, bool targetDwg,
                                         std::string_view inputPath);

// cad2pic and pdf2dwg: a first tool writes an intermediate file that a second reads.
bool IsTwoStep(ConversionKind kind);

std::string_view KindName(ConversionKind kind);  // "cad2pdf", "pdf2dwg", ... for logs and tests

}  // namespace conversion
