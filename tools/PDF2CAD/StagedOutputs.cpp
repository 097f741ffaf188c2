#include "StagedOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace pdf2cad {

StagedOutputs::~StagedOutputs() {
    for (const auto& [staged, final] : m_staged)
        std::remove(staged.c_str());
}

std::string StagedOutputs::stage(const std::string& finalPath, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(finalPath).parent_path();
    std::string name = (folder.empty() ? std::filesystem::path(".") : folder) / ".pdf2cad-XXXXXX";
    const int fd = mkstemp(name.data()); // exclusive: never a file or link that was there
    if (fd < 0) {
        error = "cannot create a file beside " + finalPath + ": " + std::strerror(errno);
        return {};
    }
    close(fd);
    m_staged.emplace_back(name, finalPath);
    return name;
}

bool StagedOutputs::commit(std::string& error) {
    // A name held by a folder would fail halfway, after earlier files were replaced.
    for (const auto& [staged, final] : m_staged)
        if (std::filesystem::is_directory(final)) {
            error = "cannot write " + final + ": a folder has that name";
            return false;
        }
    while (!m_staged.empty()) {
        const auto& [staged, final] = m_staged.front();
        if (std::rename(staged.c_str(), final.c_str()) != 0) {
            error = "cannot write " + final + ": " + std::strerror(errno);
            return false;
        }
        m_staged.erase(m_staged.begin());
    }
    return true;
}

} // namespace pdf2cad
