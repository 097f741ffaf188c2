#include "pdfsupport/RunDeadline.h"

#include <chrono>

namespace pdfsupport {

RunDeadline::RunDeadline(double seconds) : m_seconds(seconds) {
    m_watch = std::thread([this] {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_for(lock, std::chrono::duration<double>(m_seconds),
                             [this] { return m_done; }))
            m_cookie.abort = 1; // MuPDF polls the flag as it interprets
    });
}

RunDeadline::~RunDeadline() {
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_one();
    m_watch.join();
}

std::string RunDeadline::reason() const {
    return "the page takes longer than " + std::to_string(int(m_seconds)) +
           " s to read (its content may repeat without end)";
}

} // namespace pdfsupport
