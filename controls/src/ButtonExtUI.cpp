#include "controls/ButtonExtUI.h"

#include "ui/PaintManager.h"

CButtonExtUI::CButtonExtUI() : m_rcSaved(GetPos()) {}

CButtonExtUI::~CButtonExtUI() { m_hover.Stop(); }

void* CButtonExtUI::GetInterface(std::string_view name) {
    if (ui::InterfaceIs(name, "ButtonExtUI")) return this;
    return ui::Button::GetInterface(name);
}

void CButtonExtUI::DoEvent(ui::Event& e) {
    if (m_hover.Handle(e)) return;
    ui::Button::DoEvent(e);
}

void CButtonExtUI::Entered() {
    // The place without any lift still showing (a second enter without a leave
    // must not lift the tile further).
    m_rcSaved = GetPos();
    m_rcSaved.top += m_nLift;
    m_rcSaved.bottom += m_nLift;
}

void CButtonExtUI::SetPos(const ui::Rect& r, bool repaint) {
    if (m_nLift == 0 && !m_hover.In() && !m_hover.Out()) {
        ui::Button::SetPos(r, repaint);
        return;
    }
    m_rcSaved = r;
    PlaceLifted();
}

void CButtonExtUI::SetManager(ui::PaintManager* manager, ui::Container* parent, bool init) {
    if (manager != m_manager) m_hover.Stop();
    ui::Button::SetManager(manager, parent, init);
}

bool CButtonExtUI::StepIn() {
    // Fully up: nothing more to do until the mouse leaves.
    if (m_nLift >= kLiftPixels) return false;
    ++m_nLift;
    PlaceLifted();
    return true;
}

bool CButtonExtUI::StepOut() {
    if (m_nLift <= 0) {
        m_nLift = 0;
        PlaceLifted();
        return false;
    }
    --m_nLift;
    PlaceLifted();
    return true;
}

void CButtonExtUI::OutStopped() {
    // Stopped early or not, the tile ends exactly at its place.
    m_nLift = 0;
    PlaceLifted();
}

void CButtonExtUI::PlaceLifted() {
    ui::Rect r = m_rcSaved;
    r.top -= m_nLift;
    r.bottom -= m_nLift;
    ui::Button::SetPos(r, true);
}
