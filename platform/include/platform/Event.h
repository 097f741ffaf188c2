#pragma once
// A manual-reset event: Set() wakes every waiter and stays set until Reset().
// Waits also end when the given stop token is requested.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace platform {

class Event {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // true when the event is set within `timeout`; false on timeout or stop.
    bool WaitFor(std::chrono::milliseconds timeout, const std::stop_token& stop = {});
    // true when the event is set; false when stopped first.
    bool Wait(const std::stop_token& stop = {});

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_set = false;
};

}  // namespace platform
