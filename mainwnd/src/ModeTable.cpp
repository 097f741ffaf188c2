#include "mainwnd/ModeTable.h"

#include <cstdio>


namespace mainwnd {

ModeLook LookOf(conversion::ConversionMode mode) {
    switch (mode) {
    case conversion::ConversionMode::Cad2Version: return {kHomeButtons[0], "cad2version.png", "35", 140};
    case conversion::ConversionMode::Cad2Pdf: return {kHomeButtons[1], "cad2pdf.png", "65", 170};
    case conversion::ConversionMode::Cad2Pic: return {kHomeButtons[2], "cad2picture.png", "65", 170};
    case conversion::ConversionMode::Pdf2Cad: return {kHomeButtons[3], "Pdf2cad.png", "35", 140};
    case conversion::ConversionMode::DwgDxf: return {kHomeButtons[4], "dwf2dxf.png", "5", 110};
    case conversion::ConversionMode::Cad2Dwf: return {kHomeButtons[5], "cad2dwf.png", "5", 110};
    default: return {};
    }
}

std::string ConvertButtonInset(int bottomHeight) {
    char text[64];
    std::snprintf(text, sizeof text, "0,%d,0,0", (bottomHeight - 60) / 2);
    return text;
}

std::string EmptyPictureNormal(std::string_view picture) {
    if (picture.empty()) return {};
    return "file='" + std::string(picture) + "' source='0,0,210,321' dest='385,25,595,346'";
}

std::string EmptyPictureHot(std::string_view picture) {
    if (picture.empty()) return {};
    return "file='" + std::string(picture) + "' source='0,321,210,642' dest='385,25,595,346'";
}

}  // namespace mainwnd
