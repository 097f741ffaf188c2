#include "platform/InterruptibleSleep.h"

#include <condition_variable>
#include <mutex>

namespace platform {

bool SleepUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable_any cv;
    std::unique_lock lock(mutex);
    // Nothing but the stop request notifies, so the predicate is the stop itself.
    cv.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace platform
