#pragma once
#include "FileContents.h"
#include "TempDir.h"
#include <map>
#include <string>
#include <vector>

namespace cadtest {

using test_support::FileNamesIn;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;


bool FileExists(const std::string& path);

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
