#include "mainwnd/MainFrameWnd.h"

#include "conversion/PathText.h"
#include "platform/FileSystem.h"
#include "ui/Container.h"

namespace {

// The mode a file from outside opens in, by its kind; None when it has no mode.
conversion::ConversionMode ModeForFile(const std::string& path) {
    const std::string ext = conversion::ToLowerAscii(conversion::ExtensionOf(path));
    if (ext == ".dwg" || ext == ".dxf")
        return conversion::ConversionMode::Cad2Version;
    if (ext == ".pdf")
        return conversion::ConversionMode::Pdf2Cad;
    if (ext == ".dwf")
        return conversion::ConversionMode::Cad2Dwf;
    return conversion::ConversionMode::None;
}

} // namespace

void CMainFrameWnd::OpenFromOutside(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    // On a mode's page the files join its list, as a drop there would; from the home
    // page the first file that has a mode chooses it, as a click on its tile would.
    if (m_pTabSwitch && m_pTabSwitch->GetCurSel() != 1) {
        const auto& fs = platform::RealFileSystem();
        conversion::ConversionMode mode = conversion::ConversionMode::None;
        for (const auto& p : paths) {
            mode = fs.IsDirectory(p) ? conversion::ConversionMode::Cad2Version : ModeForFile(p);
            if (mode != conversion::ConversionMode::None)
                break;
        }
        if (mode == conversion::ConversionMode::None)
            return;
        m_pTabSwitch->SelectItem(1);
        SelectMode(mode);
    }
    OnFilesDropped(paths);
}
