#pragma once
// File and folder queries the program needs, behind an interface tests can replace.
// All operations report failure by their result; none throws.
#include <string>
#include <vector>

namespace platform {

struct DirEntry {
    std::string name;  // file name only, never "." or ".."
    bool isDirectory = false;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool Exists(const std::string& path) const = 0;
    virtual bool IsDirectory(const std::string& path) const = 0;
    // Entries directly inside `dir`, in the order the system enumerates them.
    // false when the folder cannot be listed.
    virtual bool ListDirectory(const std::string& dir, std::vector<DirEntry>& out) const = 0;
    // Creates the last level of `path` only; true when it was created.
    virtual bool CreateDirectory(const std::string& path) const = 0;
    virtual bool DeleteFile(const std::string& path) const = 0;
    // Removes an empty folder.
    virtual bool RemoveDirectory(const std::string& path) const = 0;
    // Size in bytes; false when the file cannot be opened.
    virtual bool FileSize(const std::string& path, unsigned long long& size) const = 0;
};

const FileSystem& RealFileSystem();

// What a path names: nothing (also when a folder on the way is missing), a regular
// file, something else, or what it is cannot be found out (no permission ...).
enum class PathKind { Missing, File, Other, Unknown };
PathKind KindOfPath(const std::string& path);
// A regular file this user may run.
bool IsExecutableFile(const std::string& path);
// Replaces `to` by `from` in one step (same file system).
bool RenameFile(const std::string& from, const std::string& to);
// Makes a file a program only its owner may read, write and run.
bool MakeOwnerOnlyProgram(const std::string& path);

}  // namespace platform
