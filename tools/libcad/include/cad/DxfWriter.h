#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <string>

namespace cad {

struct DxfWriteOptions {
    Version version = Version::AC1032;
    bool binary = false;
};

// Writes `d` as DXF of the requested version, down-converting what that
// version cannot hold. The file appears complete or not at all (written to a
// temporary name in the same folder, then renamed).
Status WriteDxf(const Drawing& d, const std::string& path, const DxfWriteOptions& opt);
// The same into memory.
Status WriteDxfToString(const Drawing& d, std::string& out, const DxfWriteOptions& opt);

} // namespace cad
