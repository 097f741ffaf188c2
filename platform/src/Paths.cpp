#include "platform/Paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/FileSystem.h"

namespace platform {

std::string ExecutablePath() {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string ModuleDirOf(const std::string& exePath) {
    const auto slash = exePath.rfind('/');
    return slash == std::string::npos ? exePath : exePath.substr(0, slash + 1);
}

std::string GetModuleDir() { return ModuleDirOf(ExecutablePath()); }

std::string CurrentDirectory() {
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return {};
    std::string dir = cwd;
    std::free(cwd);
    return dir;
}

std::string OutputFolderOf(const std::string& moduleDir, const FileSystem& fs) {
    if (moduleDir.find('/') == std::string::npos) return moduleDir;
    std::string folder = moduleDir;
    if (folder.back() != '/') folder += '/';
    folder += "output/";
    fs.CreateDirectory(folder.substr(0, folder.size() - 1));
    return folder;
}

std::string GetOutputFolder() { return OutputFolderOf(GetModuleDir(), RealFileSystem()); }

std::string FormatTimeStamp(const LocalTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d_%02d_%02d_%02d_%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

std::string GetTimeStamp(const Clock& clock) { return FormatTimeStamp(clock.Now()); }

std::string GetParentDir(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

}  // namespace platform
