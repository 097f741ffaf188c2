#include "filelist/Pickers.h"
#include "filelist/NameOrder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "conversion/PathText.h"
#include "platform/FileSystem.h"
#include "ui/ProgramDialogs.h"
#include "ui/Window.h"

namespace filelist {

namespace {

constexpr const char* kFolderTitle = "请选择目录";

std::vector<std::string> SplitPatterns(std::string_view pattern) {
    std::vector<std::string> out;
    while (!pattern.empty()) {
        auto semi = pattern.find(';');
        out.emplace_back(pattern.substr(0, semi));
        if (semi == std::string_view::npos) break;
        pattern.remove_prefix(semi + 1);
    }
    return out;
}

// The folder the user last chose files or a folder in, while the program runs; the
// next dialog starts there.
std::string& LastFolder() {
    static std::string folder;
    return folder;
}

std::string ChooseFolder(ui::Window* owner) {
    ui::ChooseFolderRequest r;
    r.owner = owner ? owner->GetNative() : nullptr;
    r.title = kFolderTitle;
    r.initialFolder = LastFolder().empty() ? DesktopFolder() : LastFolder();
    std::string chosen = ui::ShowChooseFolderDialog(r);
    if (!chosen.empty()) LastFolder() = chosen;
    return chosen;
}

}  // namespace

PathList SelectFiles(conversion::ConversionMode mode, ui::Window* owner) {
    ui::OpenFilesRequest r;
    r.owner = owner ? owner->GetNative() : nullptr;
    r.title = "打开";
    r.multiSelect = true;
    if (mode != conversion::ConversionMode::None) {
        const auto filter = conversion::OpenFilterForMode(mode);
        r.filterDescription = std::string(filter.display);
        r.patterns = SplitPatterns(filter.pattern);
    }
    r.initialFolder = LastFolder();
    PathList chosen = ui::ShowOpenFilesDialog(r);
    std::erase_if(chosen, [](const std::string& p) { return p.empty(); });
    if (!chosen.empty()) LastFolder() = std::filesystem::path(chosen.front()).parent_path().string();
    return chosen;
}

PathList SelectFolderFiles(conversion::ConversionMode mode, ui::Window* owner) {
    const std::string folder = ChooseFolder(owner);
    if (folder.empty()) return {};
    return ScanFolder(folder, mode, platform::RealFileSystem());
}

std::string SelectOutputFolder() { return ChooseFolder(nullptr); }

PathList ScanFolder(const std::string& folder, conversion::ConversionMode mode,
                    const platform::FileSystem& fs) {
    std::vector<platform::DirEntry> entries;
    if (!fs.ListDirectory(folder, entries)) return {};
    const auto accepted = conversion::AcceptedExtensions(mode);
    PathList out;
    for (const auto& e : entries) {
        if (e.isDirectory || e.name == "." || e.name == "..") continue;
        const std::string ext = conversion::ToLowerAscii(conversion::ExtensionOf(e.name));
        if (std::find(accepted.begin(), accepted.end(), ext) != accepted.end())
            out.push_back(e.name);
    }
    std::sort(out.begin(), out.end(), NameLess);
    for (auto& name : out) name = folder + "/" + name;
    return out;
}

std::string DesktopFolder() {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv ? homeEnv : "";
    // user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop"
    const char* configEnv = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configEnv && *configEnv ? configEnv : home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_DESKTOP_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        std::error_code ec;
        if (std::filesystem::is_directory(value, ec)) return value;
    }
    std::error_code ec;
    if (!home.empty() && std::filesystem::is_directory(home + "/Desktop", ec)) return home + "/Desktop";
    return home;
}

}  // namespace filelist
