#pragma once
#include <map>
#include <string>
#include <vector>

namespace cadtest {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);
std::vector<std::string> FilesIn(const std::string& dir);

struct ProcessResult {
    int exitCode = -1; // -1: did not exit normally
    std::string out, err;
};
// Runs a program with exactly these arguments (no shell).
ProcessResult RunProgram(const std::vector<std::string>& argv);

// The corpus folder of DXF drawings; empty when absent.
std::string CorpusDxfDir();
std::vector<std::string> CorpusDxfFiles();

// What ezdxf says about one DXF file.
struct EzdxfFile {
    bool ok = false;
    std::string reason, version;
    int errors = 0, fixes = 0;
    bool hasExtents = false;
    double ext[6] = {0, 0, 0, 0, 0, 0};
    std::map<std::string, long> counts;
    std::vector<std::string> messages; // "E code text" / "F code text"
};
// Checks all files in one ezdxf run; false (with a reason) when ezdxf is not available.
bool EzdxfCheck(const std::vector<std::string>& files, std::map<std::string, EzdxfFile>& out, std::string& why);

} // namespace cadtest
