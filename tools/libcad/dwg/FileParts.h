#pragma once
// Parts of a file that both organisations hold and that say little beyond the header
// variables: little-endian packing, the aux header, the template (MEASUREMENT) and an
// empty preview.
#include <cstdint>
#include <vector>

#include "WriterTypes.h"

namespace cad::dwg {

void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes);
void SetLe(std::vector<uint8_t>& out, std::size_t at, uint64_t v, int bytes);

std::vector<uint8_t> AuxHeaderBytes(const EncodedDrawing& d, const FileVersion& fv);
std::vector<uint8_t> TemplateBytes(const EncodedDrawing& d);
// A preview with no images, framed by its sentinels.
std::vector<uint8_t> EmptyPreviewBytes();

// The 2004 family's small sections that readers look for: summary (empty texts, the
// dates), revision history (none) and the free-space record.
std::vector<uint8_t> SummaryInfoBytes(const EncodedDrawing& d);
std::vector<uint8_t> RevHistoryBytes();
std::vector<uint8_t> ObjFreeSpaceBytes(const EncodedDrawing& d);
// Which application wrote the file (readers refuse a 2004-family file without it).
std::vector<uint8_t> AppInfoBytes();
// The history of the applications that saved the file: this one, as the 2007 organisation
// holds it (the independent reader counts a 2007 file without it as holding invalid values).
std::vector<uint8_t> AppInfoHistoryBytes();

} // namespace cad::dwg
