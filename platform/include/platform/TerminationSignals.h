#pragma once
// SIGINT and SIGTERM turned into a call on a thread of their own, so that a program can
// stop its work cleanly instead of being ended in the middle of it.
#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class TerminationSignals {
  public:
    // Blocks both signals in the calling thread, and so in every thread it starts from
    // now on: construct it before any other thread. `onSignal` runs on the watcher
    // thread, once per signal that arrives.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    // Ends and joins the watcher; the signals are delivered as before from then on.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    std::function<void(int)> m_onSignal;
    std::atomic<bool> m_closing{false};
    std::thread m_watcher;
};

} // namespace platform
