#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

class PosixFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) const override {
        struct stat st{};
        return !path.empty() && stat(path.c_str(), &st) == 0;
    }

    bool IsDirectory(const std::string& path) const override {
        struct stat st{};
        return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool ListDirectory(const std::string& dir, std::vector<DirEntry>& out) const override {
        DIR* d = opendir(dir.c_str());
        if (!d) return false;
        const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            DirEntry entry;
            entry.name = e->d_name;
            if (e->d_type == DT_DIR) {
                entry.isDirectory = true;
            } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                // Some file systems do not fill in the type, and a link counts as what it points to.
                entry.isDirectory = IsDirectory(prefix + entry.name);
            }
            out.push_back(std::move(entry));
        }
        closedir(d);
        return true;
    }

    bool CreateDirectory(const std::string& path) const override {
        return !path.empty() && mkdir(path.c_str(), 0777) == 0;
    }

    bool DeleteFile(const std::string& path) const override {
        return !path.empty() && unlink(path.c_str()) == 0;
    }

    bool RemoveDirectory(const std::string& path) const override {
        return !path.empty() && rmdir(path.c_str()) == 0;
    }

    bool FileSize(const std::string& path, unsigned long long& size) const override {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st{};
        const bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
        close(fd);
        if (ok) size = static_cast<unsigned long long>(st.st_size);
        return ok;
    }
};

}  // namespace

const FileSystem& RealFileSystem() {
    static const PosixFileSystem fs;
    return fs;
}

PathKind KindOfPath(const std::string& path) {
    struct stat st{};
    if (path.empty()) return PathKind::Missing;
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

bool IsExecutableFile(const std::string& path) {
    return KindOfPath(path) == PathKind::File && access(path.c_str(), X_OK) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && rename(from.c_str(), to.c_str()) == 0;
}

bool MakeOwnerOnlyProgram(const std::string& path) { return !path.empty() && chmod(path.c_str(), 0700) == 0; }

}  // namespace platform
