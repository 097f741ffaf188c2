#include "outputfile/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

namespace outputfile {

AtomicFile::AtomicFile(std::string finalPath) : m_finalPath(std::move(finalPath)) {
    const std::filesystem::path target(m_finalPath);
    // Same folder as the target so that the rename cannot cross file systems;
    // a leading dot keeps the name out of the caller's listing.
    // Short whatever the output's name: a name near the file system's limit must not
    // make its temporary one too long.
    const std::string name = ".quillon-" + std::to_string(std::random_device{}()) + ".part";
    m_hiddenPath = (target.parent_path() / name).string();
    const std::string folder =
        target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    m_unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    m_tempPath = m_unnamed >= 0 ? "/proc/self/fd/" + std::to_string(m_unnamed) : m_hiddenPath;
}

AtomicFile::~AtomicFile() {
    if (m_unnamed >= 0)
        ::close(m_unnamed); // an unnamed file that was never linked simply goes
    if (!m_committed) {
        std::error_code ignored;
        std::filesystem::remove(m_hiddenPath, ignored);
    }
}

bool AtomicFile::Commit(std::string& error) {
    // The unnamed file gets the hidden name first: a link cannot replace an
    // existing file, the rename below can.
    if (m_unnamed >= 0 && ::linkat(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_hiddenPath.c_str(),
                                   AT_SYMLINK_FOLLOW) != 0) {
        error = "cannot create " + m_finalPath + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(m_hiddenPath, m_finalPath, ec);
    if (ec) {
        error = "cannot create " + m_finalPath + ": " + ec.message();
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace outputfile
