#include "ProgressAnimation.h"

#include <chrono>
#include <string>

#include "platform/InterruptibleSleep.h"

namespace conversion {

void ProgressProc(const ProgressParam& p, RowUpdates& rows, const std::stop_token& stop) {
    if (!p.pProgress) return;
    const auto pause = std::chrono::milliseconds(p.nTo);
    for (int i = p.nFrom; i < p.nTo;) {
        if (p.pToolEnded && p.pToolEnded->IsSet()) break;
        ++i;
        rows.SetValue(p.pProgress, i);
        rows.SetText(p.pProgressValue, std::to_string(i) + "%");
        if (i >= p.nTo) break;
        // The pause ends early when the tool ends (the next check leaves the loop) or
        // when the program stops.
        if (p.pToolEnded) {
            if (!p.pToolEnded->WaitFor(pause, stop) && stop.stop_requested()) break;
        } else if (!platform::SleepUnlessStopped(stop, pause)) {
            break;
        }
    }
}

}  // namespace conversion
