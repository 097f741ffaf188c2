#include "controls/VerticalLayoutExUI.h"

#include "conversion/PathText.h"
#include "ui/Button.h"
#include "ui/PaintManager.h"

namespace {
constexpr int kGrowTimer = 1;
constexpr int kShrinkTimer = 2;
constexpr const char* kBarName = "xxx";
}  // namespace

CVerticalLayoutExUI::~CVerticalLayoutExUI() { StopAnimations(); }

void* CVerticalLayoutExUI::GetInterface(std::string_view name) {
    if (conversion::EqualsIgnoreCaseAscii(name, "VerticalLayoutEx")) return this;
    return ui::VerticalLayout::GetInterface(name);
}

void CVerticalLayoutExUI::DoEvent(ui::Event& e) {
    switch (e.type) {
    case ui::EventType::MouseEnter:
        StopShrink();
        if (!m_bGrowing) StartGrow();
        break;
    case ui::EventType::MouseLeave:
        StopGrow();
        if (!m_bShrinking) StartShrink();
        break;
    case ui::EventType::Timer:
        if (e.timerId == kGrowTimer) {
            GrowStep();
            return;
        }
        if (e.timerId == kShrinkTimer) {
            if (!ShrinkStep()) StopShrink();
            return;
        }
        break;
    default:
        break;
    }
    ui::VerticalLayout::DoEvent(e);
}

void CVerticalLayoutExUI::PaintStatusImage(ui::Renderer& r) {
    if (m_manager) {
        auto* option = dynamic_cast<ui::Option*>(m_manager->FindSubControlByClass(this, "OptionUI", 0));
        ui::Control* bar = option ? Bar() : nullptr;
        if (option && option->IsSelected() && bar) {
            const ui::Rect target{m_pos.left, m_pos.bottom - kBarHeight, m_pos.right, m_pos.bottom};
            if (bar->GetPos() != target) bar->SetPos(target, true);
            bar->SetVisible(true);
        }
    }
    ui::VerticalLayout::PaintStatusImage(r);
}

void CVerticalLayoutExUI::SetPos(const ui::Rect& r, bool repaint) {
    ui::VerticalLayout::SetPos(r, repaint);
    if (m_nBarWidth > 0)
        if (ui::Control* bar = Bar()) PlaceBar(bar);
}

void CVerticalLayoutExUI::SetManager(ui::PaintManager* manager, ui::Container* parent, bool init) {
    if (manager != m_manager) StopAnimations();
    ui::VerticalLayout::SetManager(manager, parent, init);
}

ui::Control* CVerticalLayoutExUI::Bar() {
    ui::Control* bar = FindSubControl(kBarName);
    return bar == this ? nullptr : bar;
}

ui::Rect CVerticalLayoutExUI::BarRect(int width) const {
    // Centred as the 22-pixel bar is, then widened by the same amount on each side.
    const int left = m_pos.left + (m_pos.Width() - kBarStartWidth) / 2 - (width - kBarStartWidth) / 2;
    return {left, m_pos.bottom - kBarHeight, left + width, m_pos.bottom};
}

void CVerticalLayoutExUI::PlaceBar(ui::Control* bar) { bar->SetPos(BarRect(m_nBarWidth), true); }

void CVerticalLayoutExUI::StartGrow() {
    ui::Control* bar = Bar();
    if (!bar) return;  // nothing to animate: the animation ends at once
    m_bGrowing = true;
    bar->SetVisible(true);
    m_nBarWidth = kBarStartWidth;
    PlaceBar(bar);
    GrowStep();
    if (m_bGrowing && m_manager) m_manager->SetTimer(this, kGrowTimer, kStepIntervalMs);
}

void CVerticalLayoutExUI::StopGrow() {
    if (!m_bGrowing) return;
    m_bGrowing = false;
    if (m_manager) m_manager->KillTimer(this, kGrowTimer);
}

void CVerticalLayoutExUI::GrowStep() {
    ui::Control* bar = Bar();
    if (!bar || m_nBarWidth >= kBarFullWidth) {
        // Full width: it stays until the mouse leaves.
        if (m_manager) m_manager->KillTimer(this, kGrowTimer);
        return;
    }
    m_nBarWidth += 2 * kBarStepPerSide;
    PlaceBar(bar);
}

void CVerticalLayoutExUI::StartShrink() {
    ui::Control* bar = Bar();
    if (!bar) return;
    if (m_nBarWidth == 0) m_nBarWidth = bar->GetPos().Width();
    m_bShrinking = true;
    if (!ShrinkStep()) {
        m_bShrinking = false;
        return;
    }
    if (m_manager) m_manager->SetTimer(this, kShrinkTimer, kStepIntervalMs);
}

void CVerticalLayoutExUI::StopShrink() {
    // Stopped early, the bar stays as it is: the grow that follows places it anew.
    if (!m_bShrinking) return;
    m_bShrinking = false;
    if (m_manager) m_manager->KillTimer(this, kShrinkTimer);
}

bool CVerticalLayoutExUI::ShrinkStep() {
    ui::Control* bar = Bar();
    if (!bar) return false;
    if (m_nBarWidth <= kBarStartWidth) {
        m_nBarWidth = 0;
        bar->SetVisible(false);
        return false;
    }
    m_nBarWidth -= 2 * kBarStepPerSide;
    PlaceBar(bar);
    return true;
}

void CVerticalLayoutExUI::StopAnimations() {
    if (m_manager) m_manager->KillTimers(this);
    m_bGrowing = m_bShrinking = false;
}
