#include "OutputPattern.h"

#include <algorithm>
#include <cctype>

namespace mudraw {
namespace {

size_t ExtensionDot(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

} // namespace

std::string PagePath(const std::string& pattern, int page, int PageCount) {
    const std::string number = std::to_string(page);
    // Only the file name's "%d" is the page number: a folder named "%d" stays as it is.
    const size_t slash = pattern.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (pattern.find("%d", nameStart) == std::string::npos) {
        if (page == 1 || PageCount == 1)
            return pattern;
        std::string path = pattern;
        const size_t dot = ExtensionDot(path);
        path.insert(dot == std::string::npos ? path.size() : dot, "_" + number);
        return path;
    }
    std::string path = pattern.substr(0, nameStart);
    for (size_t i = nameStart; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0) {
            path += number;
            ++i;
        } else {
            path += pattern[i];
        }
    }
    return path;
}

std::string PatternExtension(const std::string& pattern) {
    const size_t dot = ExtensionDot(pattern);
    if (dot == std::string::npos)
        return {};
    std::string ext = pattern.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace mudraw
