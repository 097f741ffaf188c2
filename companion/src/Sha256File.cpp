#include "companion/Sha256File.h"

#include "companion/DownloadModule.h"
#include "platform/Log.h"

namespace companion {

std::string Sha256OfFile(const std::string& path) {
    std::string why;
    const DownloadFunctions* module = DownloadModule(&why);
    if (!module) {
        QLOG_INFO("checksum support cannot be loaded: " + why);
        return {};
    }
    return module->sha256(path);
}

} // namespace companion
