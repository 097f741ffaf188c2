#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <cstddef>
#include <map>
#include <string>

namespace cad {

enum class FileKind { Unknown, Dxf, BinaryDxf, Dwg };
// Decides from the first bytes of the file, not from its name.
FileKind DetectFileKind(const std::string& path);

// Reads a DXF or DWG drawing, whichever the file's content is.
// DWG needs the DWG reader (tools/libcad/dwg); without it DWG is refused.
Status ReadDrawingFile(const std::string& path, Drawing& out);
// What the reader could not decode, by DXF kind: objects it left out of the
// drawing. (Entities it could not decode stay as UnknownEntity of their kind;
// the writer reports those without content as DxfWriteReport::hollow.)
struct ReadNotes {
    std::map<std::string, std::size_t> undecodedObjects;
};
Status ReadDrawingFile(const std::string& path, Drawing& out, ReadNotes& notes);
bool HaveDwgReader();

} // namespace cad
