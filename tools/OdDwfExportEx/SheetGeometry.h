#pragma once
#include <array>
#include <cadrender/Geometry.h>
#include <string>

namespace oddwf {

struct Paper {
    double width = 420, height = 297; // in `units`
    std::string units = "mm";         // "mm" or "in"
    double UnitsPerInch() const { return units == "in" ? 1 : 25.4; }
    friend bool operator==(const Paper&, const Paper&) = default;
};

// Where one sheet's drawing lies: drawing units to W2D logical coordinates
// (logical = drawing * scale + offset) and logical coordinates to the paper.
struct SheetGeometry {
    Paper paper;
    double scale = 1; // logical units per drawing unit
    double offsetX = 0, offsetY = 0;
    double logicalPerPaperUnit = 1; // paper origin at (kLogicalPaperOrigin, kLogicalPaperOrigin)
    cadrender::Box window;          // the drawing's part fitted to the paper

    cadrender::Vec2 ToLogical(cadrender::Vec2 p) const {
        return {p.x * scale + offsetX, p.y * scale + offsetY};
    }
    // 4x4 row-vector matrices, translation in the last row.
    std::array<double, 16> DrawingToLogical() const;
    std::array<double, 16> LogicalToPaper() const;
    std::array<double, 16> DrawingToPaper() const;
    // Left, bottom, right, top of the fitted window on the paper.
    std::array<double, 4> PaperExtents() const;
};

// The paper's longer side spans this many logical units (fine enough for any
// drawing), and lies in the middle of the logical range, so that what lies
// outside the fit has three paper lengths of room on every side.
inline constexpr double kLogicalPaperSpan = 1 << 28;
inline constexpr double kLogicalPaperOrigin = (1 << 30) - kLogicalPaperSpan / 2;

// Fits `extents` (drawing units) centred onto `paper` with a free border of 4%
// of its shorter side. Empty or flat extents get a unit-sized window.
SheetGeometry FitSheet(const cadrender::Box& extents, const Paper& paper);

// A paper for the model space: the layout's own when it has one, turned to
// the drawing's orientation (landscape for a wide drawing), else A3.
Paper ModelPaper(const Paper* layoutPaper, const cadrender::Box& extents);

} // namespace oddwf
