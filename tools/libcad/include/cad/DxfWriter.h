#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <map>
#include <string>

namespace cad {

struct DxfWriteOptions {
    Version version = Version::AC1032;
    bool binary = false;
};

// What the target version could not hold as it was: kinds turned into
// others (LWPOLYLINE -> POLYLINE ...) and kinds left out, with their counts.
// `hollow`: records left out in any version because the drawing holds
// nothing of them but their kind (a reader could not decode them).
struct DxfWriteReport {
    std::map<std::string, std::size_t> converted, dropped, hollow;
    // Objects left out with an owner the drawing does not carry, by kind.
    std::map<std::string, std::size_t> unowned;
};

// Writes `d` as DXF of the requested version, down-converting what that
// version cannot hold. The file appears complete or not at all (written in pieces to an
// unnamed file in the same folder that gets its name when complete).
Status WriteDxf(const Drawing& d, const std::string& path, const DxfWriteOptions& opt,
                DxfWriteReport* report = nullptr);
// The same for a drawing the caller gives up: prepared where it is, not copied (for the
// programs whose drawing is done with once written). `d` is moved from.
Status WriteDxf(Drawing&& d, const std::string& path, const DxfWriteOptions& opt,
                DxfWriteReport* report = nullptr);
// The same into memory.
Status WriteDxfToString(const Drawing& d, std::string& out, const DxfWriteOptions& opt,
                        DxfWriteReport* report = nullptr);

} // namespace cad
