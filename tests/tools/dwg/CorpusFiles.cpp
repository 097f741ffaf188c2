#include "CorpusFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string CorpusDir() {
    std::string dir = QUILLON_CORPUS_DIR;
    return std::filesystem::is_directory(dir + "/dwg") ? dir : std::string();
}

namespace {

// R13 and later begin "AC1012" ... "AC1032"; older releases sort below.
bool IsR13OrLater(const std::string& path) {
    char magic[6] = {};
    std::ifstream(path, std::ios::binary).read(magic, sizeof magic);
    return std::string(magic, 4) == "AC10" && std::string(magic, 6) >= "AC1012";
}

std::vector<std::string> DwgFiles(bool r13OrLater) {
    std::vector<std::string> out;
    if (CorpusDir().empty())
        return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(CorpusDir() + "/dwg"))
        if (e.is_regular_file() && e.path().extension() == ".dwg" &&
            IsR13OrLater(e.path().string()) == r13OrLater)
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<std::string> CorpusDwgFiles() { return DwgFiles(true); }
std::vector<std::string> CorpusOldDwgFiles() { return DwgFiles(false); }

