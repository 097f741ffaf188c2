#pragma once
// The download's progress display: the bar "downprogress" (0 to 100) and the label
// "downProgressValue" ("%d%%"). Called on the download thread; every change is
// posted to the UI thread, where a control that has gone is skipped.
#include <cstdint>

#include "ui/Control.h"

class CBindCallback {
public:
    // Either control may be absent.
    CBindCallback(ui::Control* pProgress, ui::Control* pProgressValue);

    // `received` of `total` bytes so far (total 0: unknown). Always 0 (go on).
    int OnProgress(std::uint64_t received, std::uint64_t total);

    // received × 100 / total truncated, within 0..100; 0 for an unknown total.
    static int Percent(std::uint64_t received, std::uint64_t total);

private:
    ui::ControlRef m_pProgress;
    ui::ControlRef m_pProgressValue;
    bool m_bHaveProgress;
    bool m_bHaveProgressValue;
    int m_nLastPosted = -2;  // only changes are posted (-1: range only)
};
