// Fuzz target: any bytes as a DWF file, and as a bare W2D stream, through the
// reader and the importer to DXF: refused or read, never a crash or a hang.
#include "DwfImport.h"
#include "cad/DxfWriter.h"
#include "dwf/DwfReader.h"
#include "dwf/W2dStream.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    dwf::DwfFile file;
    std::vector<dwfimport::ReadSheet> sheets;
    if (dwf::ReadDwf(bytes, file, error)) {
        for (const dwf::Sheet& sheet : file.sheets) {
            dwfimport::ReadSheet& rs = sheets.emplace_back();
            rs.sheet = &sheet;
            for (const dwf::SheetStream& part : sheet.streams)
                dwf::w2d::ReadW2d(part.bytes, rs.streams.emplace_back(), error,
                                  [](std::vector<dwf::w2d::Primitive>&) {});
        }
    }
    dwf::Sheet bare;
    bare.streams.emplace_back().bytes = std::string(bytes);
    dwfimport::ReadSheet stream{&bare, {}};
    if (dwf::w2d::ReadW2d(bytes, stream.streams.emplace_back(), error,
                          [](std::vector<dwf::w2d::Primitive>&) {}))
        sheets.push_back(std::move(stream));
    cad::Drawing d;
    dwfimport::ImportReport report;
    dwfimport::ImportSheets(sheets, "fuzz", d, report);
    if (report.entities < 20000) {
        std::string out;
        cad::WriteDxfToString(d, out, {});
    }
    return 0;
}
