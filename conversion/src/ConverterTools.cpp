#include "conversion/ConverterTools.h"

namespace conversion {

std::string_view ToolFileName(Tool tool) {
    switch (tool) {
        case Tool::OdCopyEx: return "OdCopyEx.exe";
        case Tool::OdPdfExportEx: return "OdPdfExportEx.exe";
        case Tool::OdDwfImportEx: return "OdDwfImportEx.exe";
        case Tool::OdDwfExportEx: return "OdDwfExportEx.exe";
        case Tool::Pdf2Cad: return "PDF2CAD.exe";
        case Tool::MuDraw: return "mudraw.exe";
        case Tool::PreViewer: return "PreViewer.exe";
    }
    return {};
}

std::string ToolPath(const std::string& moduleDir, Tool tool) {
    std::string path = moduleDir;
    if (tool != Tool::MuDraw) path += "Tools/";
    path += ToolFileName(tool);
    return path;
}

std::string Pdf2CadSettingsPath(const std::string& moduleDir) {
    return moduleDir + "Tools/pdf2cad.ini";
}

}  // namespace conversion
