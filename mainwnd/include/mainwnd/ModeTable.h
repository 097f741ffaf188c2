#pragma once
// What each conversion mode looks like on the function page: its home tile, its
// empty-list picture and the heights of the option area.
#include <string>
#include <string_view>

#include "conversion/ConversionMode.h"

namespace mainwnd {

struct ModeLook {
    std::string_view homeButton;    // "btnCAD2Other", ...
    std::string_view emptyPicture;  // "cad2version.png", ...
    std::string_view tabHeight;     // "height" of tab_outfileext_cad2other
    int bottomHeight = 0;           // "height" of HorBottom
};

// The look of a mode 0..5; a zero look for any other value.
ModeLook LookOf(conversion::ConversionMode mode);
// The top inset of verBtnConvert: "0,%d,0,0" of (bottom height - 60) / 2.
std::string ConvertButtonInset(int bottomHeight);
// "normalimage" and "hotimage" of btn_addcadfile for an empty list of the mode
// (upper half of the picture normal, lower half hot); empty texts for no picture.
std::string EmptyPictureNormal(std::string_view picture);
std::string EmptyPictureHot(std::string_view picture);

// Home tiles, index = mode.
inline constexpr std::string_view kHomeButtons[6] = {
    "btnCAD2Other", "btnCAD2PDF", "btnCAD2Picture", "btnPDF2CAD", "btnDWGDXF", "btnCAD2DWF",
};

}  // namespace mainwnd
