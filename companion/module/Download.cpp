#include "companion/DownloadModule.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace companion {

namespace {

struct Transfer {
    std::FILE* file = nullptr;
    std::uint64_t written = 0, limit = 0;
    const DownloadProgress* progress = nullptr;
    std::stop_token stop;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->written += size * count;
    if (t->written > t->limit)
        return 0; // a body without end: aborts the transfer
    return std::fwrite(data, size, count, t->file) * size;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->stop.stop_requested())
        return 1; // aborts the transfer
    if (*t->progress)
        (*t->progress)(static_cast<std::uint64_t>(now < 0 ? 0 : now),
                       static_cast<std::uint64_t>(total < 0 ? 0 : total));
    return 0;
}

// The transfer on a multi handle, so that a stop request wakes its wait at once
// (the progress callback alone may be called only once a second while nothing arrives).
CURLcode Perform(CURL* easy, const std::stop_token& stop) {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running && !stop.stop_requested()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int left = 0;
            CURLMsg* msg = curl_multi_info_read(multi.get(), &left);
            result = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_FAILED_INIT;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Part of the download module.
std::string Download(const DownloadRequest& request, const DownloadProgress& progress,
                     std::stop_token stop) {
    GlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return "the transfer could not be set up";
    // Created exclusively ("x"): a link planted at the name is removed, never followed, and
    // one planted again in between makes the open fail.
    std::remove(request.destination.c_str());
    Transfer t{std::fopen(request.destination.c_str(), "wbx"), 0, request.maxBytes, &progress,
               stop};
    if (!t.file)
        return "cannot create " + request.destination;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled server ends the transfer instead of holding the thread forever.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    const CURLcode rc = Perform(c, stop);
    const bool closed = std::fclose(t.file) == 0;
    if (rc != CURLE_OK || !closed) {
        std::remove(request.destination.c_str());
        return rc != CURLE_OK ? curl_easy_strerror(rc) : "cannot write " + request.destination;
    }
    return {};
}

} // namespace companion
