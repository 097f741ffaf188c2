// Fuzz target: any bytes through the whole PDF-to-DXF path, in memory.

#include "Pdf2Cad.h"
#include "pdfsupport/PdfDocument.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (auto mode : {pdf2cad::MultiPageMode::AddHorizontally, pdf2cad::MultiPageMode::SingleFiles}) {
        pdfsupport::Context context;
        pdfsupport::PdfDocument doc(context);
        std::string error;
        if (!doc.OpenMemory(data, size, error))
            return 0;
        struct InMemory : pdf2cad::DrawingOutput {
            std::ostringstream dxf;
            std::ostream* Open(int, std::string&) override
            {
                dxf.str({});
                return &dxf;
            }
            bool Close(int, std::string&) override { return true; }
        } output;
        pdf2cad::ConvertDocument(doc, mode, output, error);
    }
    return 0;
}
