#include "ProgressAnimation.h"

#include <string>

namespace conversion {

void ProgressProc(const ProgressParam& p, RowUpdates& rows, const ProgressPause& pause) {
    if (!p.pProgress) return;
    const auto step = std::chrono::milliseconds(p.nTo);
    for (int i = p.nFrom; i < p.nTo;) {
        ++i;
        rows.SetValue(p.pProgress, i);
        rows.SetText(p.pProgressValue, std::to_string(i) + "%");
        if (i >= p.nTo || pause(step)) break;
    }
}

}  // namespace conversion
