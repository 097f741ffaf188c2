#pragma once
// One progress animation, counted on the caller's thread: the bar goes from nFrom + 1
// up to nTo, and after each step short of nTo the animation pauses nTo ms. The pause
// is the caller's wait (for the tool, or a plain sleep); it ends the animation early
// by returning true.
#include <chrono>
#include <functional>

#include "conversion/ConvertJob.h"
#include "conversion/RowUpdates.h"

namespace conversion {

struct ProgressParam {
    int nFrom = 0;
    int nTo = 0;
    ControlRef pProgress;
    ControlRef pProgressValue;
};

// Waits up to the given time; true ends the animation.
using ProgressPause = std::function<bool(std::chrono::milliseconds)>;

void ProgressProc(const ProgressParam& p, RowUpdates& rows, const ProgressPause& pause);

}  // namespace conversion
