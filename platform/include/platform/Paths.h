#pragma once
// The program's own folders and the timestamp that makes output names unique.
#include <string>

#include "platform/LocalTime.h"

namespace platform {

class FileSystem;

// Full path of the running executable (/proc/self/exe).
std::string ExecutablePath();

// Folder of `exePath` with its trailing "/"; a path without "/" is returned whole.
std::string ModuleDirOf(const std::string& exePath);
// ModuleDirOf(ExecutablePath()).
std::string GetModuleDir();
// The process's working folder; empty when it cannot be told.
std::string CurrentDirectory();

// moduleDir + "output/", created (last level only) on every call, result ignored.
// A moduleDir without "/" is returned unchanged and nothing is created.
std::string OutputFolderOf(const std::string& moduleDir, const FileSystem& fs);
std::string GetOutputFolder();

// "%d-%02d-%02d_%02d_%02d_%02d_%03d" of the clock's local time.
std::string GetTimeStamp(const Clock& clock);
std::string FormatTimeStamp(const LocalTime& t);

// `path` cut before its last "/" (the "/" dropped); a path without "/" is returned whole.
std::string GetParentDir(const std::string& path);

}  // namespace platform
