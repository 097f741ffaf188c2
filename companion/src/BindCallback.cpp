#include "companion/BindCallback.h"

#include <cstdio>

#include "ui/Host.h"
#include "ui/Progress.h"

CBindCallback::CBindCallback(ui::Control* pProgress, ui::Control* pProgressValue)
    : m_pProgress(pProgress ? pProgress->GetRef() : ui::ControlRef()),
      m_pProgressValue(pProgressValue ? pProgressValue->GetRef() : ui::ControlRef()),
      m_bHaveProgress(pProgress != nullptr),
      m_bHaveProgressValue(pProgressValue != nullptr) {}

int CBindCallback::Percent(std::uint64_t received, std::uint64_t total) {
    if (total == 0) return 0;
    const double p = static_cast<double>(received) * 100.0 / static_cast<double>(total);
    if (p > 100.0) return 100;
    if (p < 0.0) return 0;
    return static_cast<int>(p);
}

int CBindCallback::OnProgress(std::uint64_t received, std::uint64_t total) {
    if (!m_bHaveProgress) return 0;
    // Without the label the bar only gets its range.
    const int p = m_bHaveProgressValue ? Percent(received, total) : -1;
    if (p == m_nLastPosted) return 0;
    m_nLastPosted = p;
    ui::Host::Current().Post([bar = m_pProgress, label = m_pProgressValue, p] {
        auto* progress = dynamic_cast<ui::Progress*>(bar.Get());
        if (!progress) return;
        progress->SetMaxValue(100);
        if (p < 0) return;
        ui::Control* text = label.Get();
        if (!text) return;
        progress->SetValue(p);
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d%%", p);
        text->SetText(buf);
    });
    return 0;
}
