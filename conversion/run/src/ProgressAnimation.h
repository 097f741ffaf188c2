#pragma once
// One progress animation: counts the bar from nFrom + 1 up to nTo, pausing nTo ms
// after each step, and stops early once the tool has ended.
#include <stop_token>

#include "conversion/ConvertJob.h"
#include "conversion/RowUpdates.h"
#include "platform/Event.h"

namespace conversion {

struct ProgressParam {
    int nFrom = 0;
    int nTo = 0;
    platform::Event* pToolEnded = nullptr;  // none: run to the target
    ControlRef pProgress;
    ControlRef pProgressValue;
};

void ProgressProc(const ProgressParam& p, RowUpdates& rows, const std::stop_token& stop);

}  // namespace conversion
