#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <string>

namespace cad {

enum class FileKind { Unknown, Dxf, BinaryDxf, Dwg };
// Decides from the first bytes of the file, not from its name.
FileKind DetectFileKind(const std::string& path);

// Reads a DXF or DWG drawing, whichever the file's content is.
// DWG needs the DWG reader (tools/libcad/dwg); without it DWG is refused.
Status ReadDrawingFile(const std::string& path, Drawing& out);
bool HaveDwgReader();

} // namespace cad
