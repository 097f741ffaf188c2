#pragma once
// The system file and folder dialogs through QFileDialog.
#include "ui/Host.h"

namespace ui::qt {

class QtDialogs final : public Dialogs {
public:
    std::vector<std::string> OpenFiles(const OpenFilesRequest& r) override;
    std::string ChooseFolder(const ChooseFolderRequest& r) override;
};

// The QFileDialog filter for a request: "desc (p1 p2 ...)"; every pattern also
// in upper case, because drawings from Windows often carry upper-case
// extensions and the dialogs here match case-sensitively. Empty: all files.
std::string FileDialogFilter(const std::string& description, const std::vector<std::string>& patterns);

}  // namespace ui::qt
