#pragma once
// Everything a command line is built from, read once from the controls.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "conversion/ConversionMode.h"

namespace conversion {

// Names of the option controls (looked up inside the current mode page, except the
// two window-wide ones).
namespace names {
inline constexpr std::string_view kOptDwg = "opt_DWG";
inline constexpr std::string_view kOptDxf = "opt_DXF";
inline constexpr std::string_view kComboCadVersion = "comboCADVersion";
inline constexpr std::string_view kOptColor = "opt_Color";
inline constexpr std::string_view kOptGray = "opt_Gray";
inline constexpr std::string_view kOptBkColor = "opt_bkColor";
inline constexpr std::string_view kOptBkGray = "opt_bkGray";
inline constexpr std::string_view kComboPageSize = "comboPageSize";
inline constexpr std::string_view kComboOutputQuality = "comboOutputQuality";
inline constexpr std::string_view kComboOutputType = "comboOutputType";
inline constexpr std::string_view kOptSingle = "opt_Single";
inline constexpr std::string_view kOptMulti = "opt_Multi";
inline constexpr std::string_view kOptOldDir = "opt_OldDir";      // window-wide
inline constexpr std::string_view kOptCustomDir = "opt_CustomDir";  // window-wide
inline constexpr std::string_view kOutPath = "outpath";            // window-wide
inline constexpr std::string_view kModeTab = "tab_outfileext_cad2other";
}  // namespace names

inline constexpr std::string_view kDefaultResolution = "600";

// The width and height of a page-size text: the parts before and after its first
// " * "; nullopt when it holds none.
struct PageSize {
    std::string width;
    std::string height;
};
std::optional<PageSize> SplitPageSize(std::string_view text);

// A comboPageSize text with its width and height, split once when it is read.
struct PageSizeChoice {
    PageSizeChoice(std::string text) : text(std::move(text)), size(SplitPageSize(this->text)) {}
    PageSizeChoice(const char* text) : PageSizeChoice(std::string(text)) {}
    bool operator==(std::string_view other) const { return text == other; }

    std::string text;
    std::optional<PageSize> size;  // nullopt when the text holds no " * "
};

struct ConversionOptions {
    ConversionMode mode = ConversionMode::None;
    // The mode's page container exists; without it nothing but the tool is named.
    bool modePageFound = false;

    // Modes 0 and 3: opt_DWG selected (missing: DXF).
    bool targetDwg = false;
    // Mode 0: current index of comboCADVersion; nullopt when the combo is missing.
    std::optional<int> cadVersionIndex;
    // Modes 1 and 2: opt_Color selected (missing: grey).
    bool colourOutput = false;
    // Modes 1 and 2: opt_bkColor selected (missing: coloured background).
    bool keepBackground = true;
    // Modes 1 and 2: comboPageSize; nullopt when the combo is missing.
    std::optional<PageSizeChoice> pageSize;
    // Mode 1: comboOutputQuality's text less "DPI"; "600" when missing or empty.
    std::string resolution{kDefaultResolution};
    // Mode 2: comboOutputType's text in lower case ("" when missing).
    std::string imageType;
    // Mode 3: opt_Multi selected; nullopt when the option is missing.
    std::optional<bool> severalFiles;

    // Window-wide: opt_OldDir selected (missing: the input's folder).
    bool toInputFolder = true;
    // Window-wide: text of "outpath", a folder without trailing "/".
    std::string customFolder;
};

}  // namespace conversion
