// Fuzz target: any bytes through the whole PDF-to-DXF path, in memory.

#include "Pdf2Cad.h"
#include "PdfContent.h"
#include "pdfsupport/PdfDocument.h"

#include <cad/DxfWriter.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pdfsupport::Context context;
    pdfsupport::PdfDocument doc(context);
    std::string error;
    if (!doc.openMemory(data, size, error))
        return 0;
    pdf2cad::PdfContent content;
    if (!pdf2cad::readPdfContent(doc, content, error))
        return 0;
    for (auto mode : {pdf2cad::MultiPageMode::AddHorizontally, pdf2cad::MultiPageMode::SingleFiles})
        for (const cad::Drawing& drawing : pdf2cad::buildDrawings(content, mode)) {
            std::string dxf;
            cad::WriteDxfToString(drawing, dxf, {});
        }
    return 0;
}
