#pragma once
// "Sleep N ms unless stopped": the wait every worker and animation thread uses, so a
// stop request ends it at once instead of after the full step.
#include <chrono>
#include <stop_token>

namespace platform {

// Sleeps for `duration` or until `stop` is requested, whichever comes first.
// true when the full time has passed, false when stopped (also when already stopped).
bool SleepUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds duration);

}  // namespace platform
