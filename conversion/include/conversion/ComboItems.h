#pragma once
// Item texts of the option combos, shared by the skin and the option reader's tests.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace conversion {

struct CadVersionItem {
    std::string_view itemText;     // "AutoCAD 2004/2005/2006"
    std::string_view versionWord;  // "ACAD2004"
};

// comboCADVersion, index order; index 0 is the default.
inline constexpr std::array<CadVersionItem, 9> kCadVersions{{
    {"AutoCAD 2018", "ACAD2018"},
    {"AutoCAD 2013/2014/2015/2016/2017", "ACAD2013"},
    {"AutoCAD 2010/2011/2012", "ACAD2010"},
    {"AutoCAD 2007/2008/2009", "ACAD2007"},
    {"AutoCAD 2004/2005/2006", "ACAD2004"},
    {"AutoCAD 2000/2002", "ACAD2000"},
    {"AutoCAD 14", "ACAD14"},
    {"AutoCAD 13", "ACAD13"},
    {"AutoCAD 12", "ACAD12"},
}};

// The version word of a combo index; nullopt for any index outside the items.
std::optional<std::string_view> VersionWord(int index);

// comboPageSize of the CAD-to-image page; the CAD-to-PDF page offers the first 23.
inline constexpr std::array<std::string_view, 28> kPageSizesCad2Pic{
    "800 * 600",   "1024 * 768",    "1152 * 864",    "1280 * 720",    "1280 * 728",
    "1280 * 800",  "1280 * 960",    "1280 * 1024",   "1366 * 768",    "1400 * 1050",
    "1440 * 900",  "1600 * 1200",   "1680 * 1050",   "1920 * 1080",   "1920 * 1200",
    "1920 * 1440", "2048 * 1536",   "2560 * 1600",   "2560 * 1920",   "4096 * 2160",
    "5120 * 2880", "7680 * 4320",   "10240 * 4320",  "20000 * 10000", "30000 * 15000",
    "40000 * 20000", "50000 * 25000", "60000 * 30000",
};
inline constexpr std::span<const std::string_view> kPageSizesCad2Pdf{kPageSizesCad2Pic.data(), 23};
inline constexpr int kDefaultPageSizeIndex = 0;

// comboOutputQuality (CAD to PDF); "600DPI" is the default.
inline constexpr std::array<std::string_view, 8> kOutputQualities{
    "100DPI", "300DPI", "400DPI", "600DPI", "720DPI", "1200DPI", "2400DPI", "4800DPI",
};
inline constexpr int kDefaultOutputQualityIndex = 3;

// comboOutputType (CAD to image); "PNG" is the default.
inline constexpr std::array<std::string_view, 7> kImageTypes{
    "PNG", "JPG", "BMP", "TIFF", "WMF", "GIF", "SVG",
};
inline constexpr int kDefaultImageTypeIndex = 0;

}  // namespace conversion
