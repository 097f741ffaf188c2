#include "companion/CompanionSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace companion {

namespace {

std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

bool IsSha256Hex(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::optional<CompanionSettings> LoadCompanionSettings(const std::string& path, const std::string& moduleDir) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    CompanionSettings s;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (key == "url") s.url = value;
        else if (key == "sha256") s.sha256 = value;
        else if (key == "cafile") s.caFile = value;
        else if (key == "maxbytes" && !value.empty() &&
                 std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            s.maxBytes = std::strtoull(value.c_str(), nullptr, 10);
    }
    std::transform(s.sha256.begin(), s.sha256.end(), s.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s.url.rfind("https://", 0) != 0 || s.url.size() <= 8 || !IsSha256Hex(s.sha256)) return std::nullopt;
    if (!s.caFile.empty() && s.caFile[0] != '/') s.caFile = moduleDir + s.caFile;
    return s;
}

}  // namespace companion
