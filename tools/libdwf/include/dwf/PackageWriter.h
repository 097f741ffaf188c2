#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace dwf {

// One ePlot sheet of a package.
struct SheetPart {
    std::string title;
    std::string paperUnits = "mm"; // "mm" or "in"
    double paperWidth = 0, paperHeight = 0;
    // Logical W2D coordinates to paper units (4x4, row vectors, translation last row).
    std::array<double, 16> logicalToPaper{};
    // Drawing units to paper units (4x4, row vectors), and the drawing unit's
    // name: page properties, so that a reader can measure in drawing units.
    std::array<double, 16> drawingToPaper{};
    std::string drawingUnits;
    // Where the graphics lie on the paper: left, bottom, right, top (paper units).
    std::array<double, 4> extents{};
    std::vector<std::uint8_t> w2d;
    std::vector<std::uint8_t> thumbnailPng; // may be empty
    int thumbnailWidth = 0, thumbnailHeight = 0;
};

struct PackageInfo {
    std::string creator;    // program that wrote the package
    std::string sourceFile; // drawing it was written from (file name)
    std::time_t written = 0;
};

// The whole DWF 6 package: the "(DWF V06.00)" header, then a ZIP holding the
// manifest and, per sheet, its descriptor, W2D stream and thumbnail.
// False with a reason when the parts do not fit one archive.
bool WritePackage(const std::vector<SheetPart>& sheets, const PackageInfo& info,
                  std::vector<std::uint8_t>& out, std::string& error);

} // namespace dwf
