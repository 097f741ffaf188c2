#pragma once

#include "pdfsupport/Fitz.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace pdfsupport {

// A MuPDF cookie that aborts the work it is handed to once `seconds` have passed:
// forms that fan out without end would otherwise run for ever. MuPDF returns from an
// aborted run as if it had ended, so the caller asks expired() afterwards.
class RunDeadline {
  public:
    explicit RunDeadline(double seconds = kPageSeconds);
    ~RunDeadline();
    RunDeadline(const RunDeadline&) = delete;
    RunDeadline& operator=(const RunDeadline&) = delete;

    fz_cookie* cookie() { return &m_cookie; }
    bool expired() const { return m_cookie.abort != 0; }
    // The reason for a run that expired, as one line.
    std::string reason() const;

    // Far beyond what the largest real page takes.
    static constexpr double kPageSeconds = 120;

  private:
    fz_cookie m_cookie{};
    double m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace pdfsupport
