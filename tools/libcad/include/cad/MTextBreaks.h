#pragma once
#include <string>

namespace cad {

// An MTEXT value with its raw line breaks (CR LF, CR or LF, as binary DXF and DWG
// files may store them) written as the paragraph code "\P".
std::string MTextBreaksAsCodes(std::string text);

} // namespace cad
