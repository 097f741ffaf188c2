#pragma once

#include <string>

namespace pdfsupport {

// An output that appears under its final name only when complete: it is
// written under a hidden temporary name in the same folder and renamed by
// commit(). Destroyed uncommitted, it removes the temporary file.
class AtomicFile {
public:
    explicit AtomicFile(std::string finalPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& tempPath() const { return m_tempPath; }
    const std::string& finalPath() const { return m_finalPath; }

    // Renames the temporary file to the final name; false with `error`.
    bool commit(std::string& error);

private:
    std::string m_finalPath;
    std::string m_tempPath;
    bool m_committed = false;
};

} // namespace pdfsupport
