#pragma once

#include <string>

namespace pdf2cad {

// How the pages of a multi-page PDF are laid out in the output.
enum class MultiPageMode {
    AddHorizontally, // "multipagedxf(ADDH)": all pages side by side in one drawing
    SingleFiles,     // "multipagedxf(SINGLE)": one drawing per page
};

// Reads the setting from the settings file: the first line that is exactly
// one of the two setting texts decides; every other line belongs to other
// settings and is skipped. A missing or unreadable file means side by side.
MultiPageMode ReadMultiPageMode(const std::string& settingsPath);

} // namespace pdf2cad
