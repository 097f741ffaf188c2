#pragma once
// The window's three file lists with their path registries, and what the list code
// asks of the window. The window fills it from its own members.
#include <functional>
#include <string>

#include "conversion/ConversionMode.h"
#include "filelist/PathRegistry.h"

namespace platform {
class FileSystem;
}
namespace ui {
class Control;
class List;
class TabLayout;
class Window;
}  // namespace ui

namespace filelist {

// Notice codes the list code posts (shown by the window's message box).
inline constexpr int kNoticeDuplicate = 0;  // "文件已存在转换列表中"

struct FileLists {
    ui::Window* window = nullptr;  // rows are built with its control factory
    ui::List* lists[3] = {};       // indexed by conversion::ModeList
    PathRegistry* registries[3] = {};
    ui::TabLayout* midViewer = nullptr;  // page 0 the empty page, page 1 the lists
    ui::TabLayout* modeTab = nullptr;    // its page is the current mode
    const platform::FileSystem* fs = nullptr;

    std::function<void(int code)> postNotice;                      // posted, never shown at once
    std::function<void(conversion::ConversionMode)> postRefresh;   // posted page refresh
    std::function<void(const std::string& path)> startPreview;     // the row's drawing
    std::function<void(const std::string& path)> openWithDefault;  // the desktop's handler
    std::function<void(const std::string& folder)> showFolder;     // the file manager

    ui::List* ListFor(conversion::ConversionMode mode) const {
        return lists[static_cast<int>(conversion::ListForMode(mode))];
    }
    PathRegistry* RegistryFor(conversion::ConversionMode mode) const {
        return registries[static_cast<int>(conversion::ListForMode(mode))];
    }
};

}  // namespace filelist
