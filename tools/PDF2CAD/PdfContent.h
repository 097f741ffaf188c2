#pragma once

#include "PageGraphics.h"
#include "pdfsupport/PdfDocument.h"

#include <string>
#include <vector>

namespace pdf2cad {

struct PdfContent {
    std::vector<PageGraphics> pages;
    // Optional-content groups that a viewer hides at first. Their content is
    // read all the same, so that it is not lost; the layers start off.
    std::vector<std::string> hiddenLayers;

    bool HasVectors() const;
};

// Reads every page of an opened document; false with `error` when a page
// cannot be read at all (MuPDF repairs what it can on the way).
bool readPdfContent(const pdfsupport::PdfDocument& doc, PdfContent& out, std::string& error);

} // namespace pdf2cad
