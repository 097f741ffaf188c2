#pragma once

#include "MultiPageMode.h"
#include "pdfsupport/PdfDocument.h"

#include <cad/Drawing.h>

#include <ostream>
#include <string>

namespace pdf2cad {

// Space left between pages laid side by side, in millimetres.
inline constexpr double kPageGapMm = 10.0;

// Where the drawings of a run go: drawing `index` (0 for all pages side by
// side, or the page index from 0 for one drawing a page) is written to the
// stream Open() gives, and Close() is called once it is complete. False (or
// null) with `error` stops the run.
class DrawingOutput {
  public:
    virtual ~DrawingOutput() = default;
    virtual std::ostream* Open(int index, std::string& error) = 0;
    virtual bool Close(int index, std::string& error) = 0;
};

// Converts every page of an opened PDF. Each page is read twice: once to learn
// the layers, linetypes and styles it names, its reach and how many entities
// it makes, so that the header and tables are final, then again to write its
// entities as they are made. Only one shape (and the texts of one page) is
// held at a time, whatever the page. Fails when the whole document holds no
// vectors and no text; in single-file mode drawings of earlier pages have been
// written by then, and the caller discards them.
bool ConvertDocument(const pdfsupport::PdfDocument& doc, MultiPageMode mode, DrawingOutput& output,
                     std::string& error);

// Where drawing `index` (from 0) of a single-file run goes: the first at the
// output path itself, the others beside it as <name>_<page>.dxf.
std::string DrawingPath(const std::string& outputPath, int index);

// Converts `inputPath` to DXF at `outputPath`. Every file appears complete or
// none does. False with a one-line reason in `error`.
bool ConvertPdfToDxf(const std::string& inputPath, const std::string& outputPath,
                     MultiPageMode mode, std::string& error);

} // namespace pdf2cad
