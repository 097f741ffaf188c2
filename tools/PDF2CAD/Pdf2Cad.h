#pragma once

#include "MultiPageMode.h"
#include "PdfContent.h"

#include <cad/Drawing.h>

#include <string>
#include <vector>

namespace pdf2cad {

// Space left between pages laid side by side, in millimetres.
inline constexpr double kPageGapMm = 10.0;

// The drawings a PDF becomes: one for all pages side by side, or one per page.
std::vector<cad::Drawing> buildDrawings(const PdfContent& content, MultiPageMode mode);

// Where drawing `index` (from 0) of a single-file run goes: the first at the
// output path itself, the others beside it as <name>_<page>.dxf.
std::string drawingPath(const std::string& outputPath, int index);

// Converts `inputPath` to DXF at `outputPath`. Every file appears complete or
// none does. False with a one-line reason in `error`.
bool convertPdfToDxf(const std::string& inputPath, const std::string& outputPath, MultiPageMode mode, std::string& error);

} // namespace pdf2cad
