#include "cad/AtomicFile.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

namespace cad {
namespace {

std::string Folder(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

Status WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    std::string tmp = Folder(path) + "/.cad-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::random_device{}()) + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return Status::Error("cannot create output file in " + Folder(path));
        f.write(static_cast<const char*>(data), std::streamsize(size));
        f.flush();
        if (!f) {
            f.close();
            std::remove(tmp.c_str());
            return Status::Error("cannot write output file (disk full?): " + path);
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Status::Error("cannot rename temporary file to " + path);
    }
    return Status::Ok();
}

} // namespace cad
