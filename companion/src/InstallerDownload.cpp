#include "companion/InstallerDownload.h"

#include "companion/DownloadModule.h"
#include "platform/Log.h"

namespace companion {

bool DownloadToFile(const DownloadRequest& request, const DownloadProgress& progress,
                    std::stop_token stop) {
    std::string why;
    const DownloadFunctions* module = DownloadModule(&why);
    if (!module) {
        QLOG_INFO("companion download support cannot be loaded: " + why);
        return false;
    }
    why = module->download(request, progress, stop);
    if (!why.empty())
        QLOG_INFO("companion download failed: " + why);
    return why.empty();
}

} // namespace companion
