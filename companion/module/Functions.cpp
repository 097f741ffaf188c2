#include "companion/DownloadModule.h"

namespace companion {
std::string Download(const DownloadRequest& request, const DownloadProgress& progress,
                     std::stop_token stop);
std::string Sha256(const std::string& path);
} // namespace companion

extern "C" __attribute__((visibility("default"))) const companion::DownloadFunctions*
QuillonDownloadFunctions() {
    static const companion::DownloadFunctions functions{&companion::Download, &companion::Sha256};
    return &functions;
}
