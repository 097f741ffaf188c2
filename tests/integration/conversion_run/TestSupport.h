#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/ConvertJob.h"

// A fresh folder per test under the build's temp area.
inline std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::path(QUILLON_BINARY_DIR) / "tmp" / "conversion_run" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::vector<std::string> Fake(std::vector<std::string> args) {
    args.insert(args.begin(), FAKE_CONVERTER);
    return args;
}

// Row controls of job k: bar 100+k, text 200+k.
inline conversion::ConvertJob JobFor(int k, std::vector<std::string> argv1, std::string output,
                                     std::vector<std::string> argv2 = {}, std::string temp = {}) {
    conversion::ConvertJob j;
    j.strOutput = std::move(output);
    j.strTemp = std::move(temp);
    j.argvCmdLine = std::move(argv1);
    j.argvCmdLine2 = std::move(argv2);
    for (const auto& a : j.argvCmdLine) j.strCmdLine += (j.strCmdLine.empty() ? "" : " ") + a;
    for (const auto& a : j.argvCmdLine2) j.strCmdLine2 += (j.strCmdLine2.empty() ? "" : " ") + a;
    j.pProgress = {static_cast<std::uint64_t>(100 + k)};
    j.pProgressValue = {static_cast<std::uint64_t>(200 + k)};
    return j;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}
