#include "platform/Event.h"

namespace platform {

void Event::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void Event::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

bool Event::WaitFor(std::chrono::milliseconds timeout, const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, stop, timeout, [this] { return m_set; });
}

bool Event::Wait(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait(lock, stop, [this] { return m_set; });
}

}  // namespace platform
