#include "cad/AtomicFile.h"

#include <fstream>

#include "outputfile/AtomicFile.h"

namespace cad {
namespace {

std::string Folder(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

Status WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    outputfile::AtomicFile file(path);
    {
        std::ofstream f(file.TempPath(), std::ios::binary | std::ios::trunc);
        if (!f)
            return Status::Error("cannot create output file in " + Folder(path));
        f.write(static_cast<const char*>(data), std::streamsize(size));
        f.flush();
        if (!f)
            return Status::Error("cannot write output file (disk full?): " + path);
    }
    std::string error;
    if (!file.Commit(error))
        return Status::Error(error);
    return Status::Ok();
}

} // namespace cad
