#pragma once
// The three pickers behind "添加文件", "添加文件夹" and "更改路径", and the folder scan
// that also serves dropped folders. None of them touches a list.
#include <string>
#include <vector>

#include "conversion/ConversionMode.h"

namespace platform {
class FileSystem;
}
namespace ui {
class Window;
}

namespace filelist {

using PathList = std::vector<std::string>;

// The multi-select open dialog with the mode's filter, titled "打开"; the chosen paths
// in the dialog's order, none when cancelled.
PathList SelectFiles(conversion::ConversionMode mode, ui::Window* owner);
// The folder chooser ("请选择目录", starting at the Desktop), then ScanFolder.
PathList SelectFolderFiles(conversion::ConversionMode mode, ui::Window* owner);
// The same chooser without an owner; "" when cancelled.
std::string SelectOutputFolder();
// The files directly inside `folder` whose lower-cased extension the mode accepts, in
// name order (NameLess); sub-folders are not entered. Empty when the folder cannot be read.
PathList ScanFolder(const std::string& folder, conversion::ConversionMode mode,
                    const platform::FileSystem& fs);
// The user's Desktop folder: XDG_DESKTOP_DIR, else ~/Desktop, else the home folder.
std::string DesktopFolder();

}  // namespace filelist
