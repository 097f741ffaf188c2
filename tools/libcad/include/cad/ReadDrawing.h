#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <cstddef>
#include <map>
#include <string>
#include <vector>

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
    // The file is damaged (checksums, values); what the damage hit is left out, by kind.
    bool damaged = false;
    std::map<std::string, std::size_t> damagedLeftOut;
    // What a sound file gives only in part ("1 SHAPE entities lack their name …").
    std::vector<std::string> remarks;
    // Entities of application classes kept as ACAD_PROXY_ENTITY with their graphics, by class.
    std::map<std::string, std::size_t> keptAsProxy;
};
// The part of a converter's note that says the input is damaged and what was left out
// ("input is damaged; damaged, left out: LINE ×1"); empty for a sound file.
std::string DescribeDamage(const ReadNotes& notes);
Status ReadDrawingFile(const std::string& path, Drawing& out, ReadNotes& notes);
bool HaveDwgReader();

} // namespace cad
