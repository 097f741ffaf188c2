#pragma once
// The HTTPS download and the checksum live in a module of their own, loaded when the
// companion installer first needs them: the program does not load the TLS stack and
// its libraries at every start for a download that most runs never make.
#include <stop_token>
#include <string>

#include "companion/InstallerDownload.h"

namespace companion {

struct DownloadFunctions {
    // "" when the whole body arrived with a 2xx status within the limit and was written
    // to request.destination; else why not (the file may be left for the caller).
    std::string (*download)(const DownloadRequest& request, const DownloadProgress& progress,
                            std::stop_token stop);
    // SHA-256 of the file as 64 lower-case hexadecimal digits; "" when it cannot be read.
    std::string (*sha256)(const std::string& path);
};

// The module's functions, loaded on the first call; nullptr (and *why) when the module
// cannot be loaded.
const DownloadFunctions* DownloadModule(std::string* why);

} // namespace companion

// The one symbol the module exports.
extern "C" const companion::DownloadFunctions* QuillonDownloadFunctions();
