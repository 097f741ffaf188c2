#pragma once
// Fetches the installer over HTTPS with the peer's certificate and name verified,
// into a file, reporting progress and stopping when asked.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace companion {

struct DownloadRequest {
    std::string url;         // https only, redirects too
    std::string caFile;      // empty: the system's trust store
    std::string destination; // created anew, never written through a link planted there
    // Larger bodies are refused, whether the server announces them or sends without end.
    std::uint64_t maxBytes = std::uint64_t(1) << 30;
};

// (received, total) after each chunk; total 0 while unknown.
using DownloadProgress = std::function<void(std::uint64_t, std::uint64_t)>;

// true when the whole body arrived with a 2xx status, within maxBytes, and was written; the
// file is removed otherwise. A stop request aborts the transfer.
bool DownloadToFile(const DownloadRequest& request, const DownloadProgress& progress, std::stop_token stop);

}  // namespace companion
