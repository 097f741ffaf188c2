// Fuzz target: any bytes through the whole PDF-to-DXF path, in memory.

#include "Pdf2Cad.h"
#include "pdfsupport/PdfDocument.h"

#include <cad/DxfWriter.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (auto mode : {pdf2cad::MultiPageMode::AddHorizontally, pdf2cad::MultiPageMode::SingleFiles}) {
        pdfsupport::Context context;
        pdfsupport::PdfDocument doc(context);
        std::string error;
        if (!doc.OpenMemory(data, size, error))
            return 0;
        pdf2cad::ConvertDocument(doc, mode,
            [](const cad::Drawing& drawing, int, std::string& why) {
                std::string dxf;
                const cad::Status status = cad::WriteDxfToString(drawing, dxf, {});
                why = status.message;
                return status.ok;
            },
            error);
    }
    return 0;
}
