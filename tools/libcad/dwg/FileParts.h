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

} // namespace cad::dwg
