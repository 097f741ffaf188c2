#pragma once

#include "MultiPageMode.h"
#include "pdfsupport/PdfDocument.h"

#include <cad/Drawing.h>

#include <functional>
#include <string>

namespace pdf2cad {

// Space left between pages laid side by side, in millimetres.
inline constexpr double kPageGapMm = 10.0;

// Receives each finished drawing: index 0 for all pages side by side, or
// the page index (from 0) for one drawing a page. False with `error` stops.
using DrawingSink = std::function<bool(const cad::Drawing& drawing, int index, std::string& error)>;

// Converts every page of an opened PDF, page by page, so that only one page's
// graphics are held at a time. Fails when the whole document holds no vectors
// and no text; in single-file mode drawings of earlier pages have been handed
// to the sink by then, and the caller discards them.
bool ConvertDocument(const pdfsupport::PdfDocument& doc, MultiPageMode mode,
                     const DrawingSink& sink, std::string& error);

// Where drawing `index` (from 0) of a single-file run goes: the first at the
// output path itself, the others beside it as <name>_<page>.dxf.
std::string DrawingPath(const std::string& outputPath, int index);

// Converts `inputPath` to DXF at `outputPath`. Every file appears complete or
// none does. False with a one-line reason in `error`.
bool ConvertPdfToDxf(const std::string& inputPath, const std::string& outputPath,
                     MultiPageMode mode, std::string& error);

} // namespace pdf2cad
