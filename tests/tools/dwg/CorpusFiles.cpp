#include "CorpusFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string CorpusDir() {
    std::string dir = QUILLON_CORPUS_DIR;
    return std::filesystem::is_directory(dir + "/dwg") ? dir : std::string();
}

std::vector<std::string> CorpusDwgFiles() {
    std::vector<std::string> out;
    if (CorpusDir().empty())
        return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(CorpusDir() + "/dwg"))
        if (e.is_regular_file() && e.path().extension() == ".dwg")
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

