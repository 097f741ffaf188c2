#pragma once
#include "dwf/DwfReader.h"
#include "dwf/W2dStream.h"
#include <string>

namespace dwfimport {

// From a stream's logical coordinates to drawing units: an affine map
// x' = a*x + c*y + e, y' = b*x + d*y + f, and what one unit is.
struct SheetMapping {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    int insUnits = 0;     // $INSUNITS of the drawing units (0 unitless)
    double paperToMm = 0; // logical units -> millimetres on paper; 0 unknown

    double X(const dwf::w2d::Point& p) const { return a * double(p.x) + c * double(p.y) + e; }
    double Y(const dwf::w2d::Point& p) const { return b * double(p.x) + d * double(p.y) + f; }
    double Scale() const;       // length factor
    double RotationDeg() const; // of the logical x axis
};

// The stream's own units transform wins (it gives the drawing's units); else
// the sheet's transform to paper; else logical units as they are.
SheetMapping MappingFor(const dwf::Sheet& sheet, const dwf::SheetStream& part,
                        const dwf::w2d::Stream& stream);

// From the sheet's paper units to drawing units, for what the section places
// on paper itself (raster overlays): through the stream's logical coordinates
// when its mapping is not the paper's own.
SheetMapping PaperToDrawing(const dwf::SheetStream& part, const SheetMapping& map);

// $INSUNITS for a unit name as streams and descriptors spell it ("in", "mm",
// "millimeters", "feet", ...); 0 when unknown.
int InsUnitsFor(std::string name);
// Millimetres in one unit of an $INSUNITS code; 0 when unknown or unitless.
double MillimetresPer(int insUnits);

} // namespace dwfimport
