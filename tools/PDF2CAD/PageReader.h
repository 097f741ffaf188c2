#pragma once

#include "PageGraphics.h"
#include "pdfsupport/PdfDocument.h"

#include <string>
#include <vector>

namespace pdf2cad {

// Turns every optional-content group of the document on, so that content a
// viewer hides at first is read all the same, and returns the names of the
// groups that were off: their layers start off.
std::vector<std::string> ShowAllLayers(const pdfsupport::PdfDocument& doc);

// Reads page `index` (from 0), handing its shapes and texts to `consumer`;
// false with `error` when it cannot be read at all (MuPDF repairs what it can
// on the way).
bool ReadPage(const pdfsupport::PdfDocument& doc, int index, PageGraphics& out,
              PageConsumer& consumer, std::string& error);

} // namespace pdf2cad
