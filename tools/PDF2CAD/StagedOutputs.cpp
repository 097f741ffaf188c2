#include "StagedOutputs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pdf2cad {

std::ostream* StagedOutputs::Open(const std::string& finalPath, std::string& error) {
    m_files.push_back(std::make_unique<outputfile::AtomicFile>(finalPath));
    m_stream = std::ofstream(m_files.back()->TempPath(), std::ios::binary | std::ios::trunc);
    if (!m_stream.is_open()) {
        error = "cannot create a file beside " + finalPath + ": " + std::strerror(errno);
        return nullptr;
    }
    return &m_stream;
}

bool StagedOutputs::Close(std::string& error) {
    m_stream.flush();
    const bool ok = bool(m_stream);
    m_stream.close();
    if (!ok || m_stream.fail()) {
        error = "cannot write " + m_files.back()->FinalPath() + " (disk full?)";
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
