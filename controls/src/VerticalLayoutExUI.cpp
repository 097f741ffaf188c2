#include "controls/VerticalLayoutExUI.h"

#include "ui/Button.h"
#include "ui/PaintManager.h"

namespace {
constexpr const char* kBarName = "xxx";
}  // namespace

CVerticalLayoutExUI::~CVerticalLayoutExUI() { m_hover.Stop(); }

void* CVerticalLayoutExUI::GetInterface(std::string_view name) {
    if (ui::InterfaceIs(name, "VerticalLayoutEx")) return this;
    return ui::VerticalLayout::GetInterface(name);
}

void CVerticalLayoutExUI::DoEvent(ui::Event& e) {
    if (m_hover.Handle(e)) return;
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
    if (manager != m_manager) m_hover.Stop();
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

bool CVerticalLayoutExUI::BeginIn() {
    ui::Control* bar = Bar();
    if (!bar) return false;  // nothing to animate: the animation ends at once
    bar->SetVisible(true);
    m_nBarWidth = kBarStartWidth;
    PlaceBar(bar);
    return true;
}

bool CVerticalLayoutExUI::StepIn() {
    ui::Control* bar = Bar();
    // Full width: it stays until the mouse leaves.
    if (!bar || m_nBarWidth >= kBarFullWidth) return false;
    m_nBarWidth += 2 * kBarStepPerSide;
    PlaceBar(bar);
    return true;
}

bool CVerticalLayoutExUI::BeginOut() {
    // Stopped early, a shrink leaves the bar as it is: the grow that follows places it anew.
    ui::Control* bar = Bar();
    if (!bar) return false;
    if (m_nBarWidth == 0) m_nBarWidth = bar->GetPos().Width();
    return true;
}

bool CVerticalLayoutExUI::StepOut() {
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
