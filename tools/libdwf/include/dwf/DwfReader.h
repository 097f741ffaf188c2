#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dwf {

// A 4x4 matrix in the format's row-vector convention: a point (x, y) maps to
// (x*m[0] + y*m[4] + m[12], x*m[1] + y*m[5] + m[13]).
using Matrix = std::array<double, 16>;
constexpr Matrix IdentityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A raster picture placed on a sheet by its section (not inside the stream).
struct SheetRaster {
    std::string href, mime;
    std::string bytes;
    std::array<double, 4> extents{}; // in paper units: min x, min y, max x, max y
};

// One graphics stream of a sheet, with the transform its section gives it.
struct SheetStream {
    std::string bytes;
    bool hasTransform = false;
    Matrix transform = IdentityMatrix; // logical stream coordinates -> paper units
};

// One 2D sheet (an ePlot section, or the whole of a DWF older than 6.0).
struct Sheet {
    std::string title;      // the section's title (a name when it has none)
    double plotOrder = 0;   // sheets come sorted by it
    std::string paperUnits; // "in", "mm", or empty when not given
    double paperWidth = 0, paperHeight = 0;
    std::vector<SheetStream> streams; // the sheet's graphics, drawing order
    std::vector<SheetRaster> rasters;
};

struct DwfFile {
    int version = 0;      // 600 for "(DWF V06.00)", 55 for "(DWF V00.55)"
    bool classic = false; // before 6.0: one bare stream after the header
    std::vector<Sheet> sheets;
    std::vector<std::string> notes; // what the package held that no sheet takes in
};

// Reads a DWF file held in memory: its header, its package (manifest, section
// descriptors, the sheets' streams) or, before 6.0, its one stream. Refuses,
// with a one-line reason, what is no 2D DWF: DWFx (XPS) packages, 3D-only
// packages, encrypted packages, damaged archives.
bool ReadDwf(std::string_view bytes, DwfFile& out, std::string& error);

} // namespace dwf
