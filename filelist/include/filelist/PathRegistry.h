#pragma once
// The source paths listed in one file list, compared as exact text: a path that is
// already listed is refused.
#include <set>
#include <string>

namespace filelist {

class PathRegistry {
public:
    // true when the path was new and is now listed.
    bool Insert(const std::string& path) { return m_paths.insert(path).second; }
    bool Contains(const std::string& path) const { return m_paths.count(path) != 0; }
    void Erase(const std::string& path) { m_paths.erase(path); }
    void Clear() { m_paths.clear(); }
    std::size_t Size() const { return m_paths.size(); }

private:
    std::set<std::string> m_paths;  // ordinal order
};

}  // namespace filelist
