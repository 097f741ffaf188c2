#pragma once
// The external converter programs and where they lie.
#include <string>
#include <string_view>

namespace conversion {

enum class Tool {
    OdCopyEx,
    OdPdfExportEx,
    OdDwfImportEx,
    OdDwfExportEx,
    Pdf2Cad,
    MuDraw,
    PreViewer,
};

std::string_view ToolFileName(Tool tool);  // "OdCopyEx.exe", ...
// moduleDir (with trailing "/") + "Tools/" + file name; mudraw.exe lies in moduleDir itself.
std::string ToolPath(const std::string& moduleDir, Tool tool);
// moduleDir + "Tools/pdf2cad.ini", the settings file of PDF2CAD.exe.
std::string Pdf2CadSettingsPath(const std::string& moduleDir);

}  // namespace conversion
