#include "AtomicFile.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace pdfsupport {
AtomicFile::AtomicFile(std::string finalPath) : m_finalPath(std::move(finalPath))
{
    const std::filesystem::path target(m_finalPath);
    // Same folder as the target so that the rename cannot cross file systems;
    // a leading dot keeps half-written files out of the caller's listing.
    const std::string name = "." + target.filename().string() + "." + std::to_string(std::random_device{}()) + ".part";
    m_tempPath = (target.parent_path() / name).string();
}

AtomicFile::~AtomicFile()
{
    if (!m_committed) {
        std::error_code ignored;
        std::filesystem::remove(m_tempPath, ignored);
    }
}

bool AtomicFile::commit(std::string& error)
{
    std::error_code ec;
    std::filesystem::rename(m_tempPath, m_finalPath, ec);
    if (ec) {
        error = "cannot create " + m_finalPath + ": " + ec.message();
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace pdfsupport
