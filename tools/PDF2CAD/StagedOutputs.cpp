#include "StagedOutputs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace pdf2cad {

bool StagedOutputs::Stage(const std::string& finalPath, const std::string& bytes,
                          std::string& error) {
    m_files.push_back(std::make_unique<outputfile::AtomicFile>(finalPath));
    std::ofstream out(m_files.back()->TempPath(), std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        error = "cannot create a file beside " + finalPath + ": " + std::strerror(errno);
        return false;
    }
    if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
        error = "cannot write " + finalPath + " (disk full?)";
        return false;
    }
    return true;
}

bool StagedOutputs::Commit(std::string& error) {
    // A name held by a folder would fail halfway, after earlier files were replaced.
    for (const auto& f : m_files)
        if (std::filesystem::is_directory(f->FinalPath())) {
            error = "cannot write " + f->FinalPath() + ": a folder has that name";
            return false;
        }
    for (const auto& f : m_files)
        if (!f->Commit(error))
            return false;
    return true;
}

} // namespace pdf2cad
