#include "companion/DesktopEntry.h"

#include <cstdlib>
#include <fstream>

#include "platform/FileSystem.h"

namespace companion {

std::string CompanionDesktopEntryPath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else return {};
    return base + "/applications/" + kCompanionDesktopFile;
}

namespace {

// The value-level escapes of a desktop entry string.
std::string UnescapeValue(std::string_view v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        switch (const char c = v[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\', out += c; break;
        }
    }
    return out;
}

}  // namespace

std::string ExecProgram(std::string_view execValue) {
    const std::string v = UnescapeValue(execValue);
    size_t i = v.find_first_not_of(" \t");
    if (i == std::string::npos) return {};
    std::string word;
    if (v[i] != '"') {
        const size_t end = v.find_first_of(" \t", i);
        return v.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    for (++i; i < v.size() && v[i] != '"'; ++i) {
        if (v[i] == '\\' && i + 1 < v.size() && std::string_view("\"`$\\").find(v[i + 1]) != std::string_view::npos) ++i;
        word += v[i];
    }
    return word;
}

DesktopEntryProgram ReadDesktopEntryProgram(const std::string& path) {
    DesktopEntryProgram result;
    const platform::PathKind kind = platform::KindOfPath(path);
    if (kind == platform::PathKind::Missing) {
        result.state = EntryState::Missing;
        return result;
    }
    std::ifstream in(path);
    if (!in || kind != platform::PathKind::File) {
        result.state = EntryState::Unreadable;
        return result;
    }
    result.state = EntryState::Found;
    bool inMainGroup = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (key != "Exec") continue;
        size_t start = line.find_first_not_of(' ', eq + 1);
        result.program = start == std::string::npos ? std::string() : ExecProgram(std::string_view(line).substr(start));
        break;
    }
    return result;
}

}  // namespace companion
