#include "controls/ButtonExtUI.h"

#include "conversion/PathText.h"
#include "ui/PaintManager.h"

namespace {
constexpr int kRaiseTimer = 1;
constexpr int kLowerTimer = 2;
}  // namespace

CButtonExtUI::CButtonExtUI() : m_rcSaved(GetPos()) {}

CButtonExtUI::~CButtonExtUI() { StopAnimations(); }

void* CButtonExtUI::GetInterface(std::string_view name) {
    if (conversion::EqualsIgnoreCaseAscii(name, "ButtonExtUI")) return this;
    return ui::Button::GetInterface(name);
}

void CButtonExtUI::DoEvent(ui::Event& e) {
    switch (e.type) {
    case ui::EventType::MouseEnter:
        StopLower();
        // The place without any lift still showing (a second enter without a leave
        // must not lift the tile further).
        m_rcSaved = GetPos();
        m_rcSaved.top += m_nLift;
        m_rcSaved.bottom += m_nLift;
        if (!m_bRaising) StartRaise();
        break;
    case ui::EventType::MouseLeave:
        StopRaise();
        if (!m_bLowering) StartLower();
        break;
    case ui::EventType::Timer:
        if (e.timerId == kRaiseTimer) {
            RaiseStep();
            return;
        }
        if (e.timerId == kLowerTimer) {
            if (!LowerStep()) StopLower();
            return;
        }
        break;
    default:
        break;
    }
    ui::Button::DoEvent(e);
}

void CButtonExtUI::SetPos(const ui::Rect& r, bool repaint) {
    if (m_nLift == 0 && !m_bRaising && !m_bLowering) {
        ui::Button::SetPos(r, repaint);
        return;
    }
    m_rcSaved = r;
    PlaceLifted();
}

void CButtonExtUI::SetManager(ui::PaintManager* manager, ui::Container* parent, bool init) {
    if (manager != m_manager) StopAnimations();
    ui::Button::SetManager(manager, parent, init);
}

void CButtonExtUI::StartRaise() {
    m_bRaising = true;
    RaiseStep();
    if (m_bRaising && m_manager) m_manager->SetTimer(this, kRaiseTimer, kStepIntervalMs);
}

void CButtonExtUI::StopRaise() {
    if (!m_bRaising) return;
    m_bRaising = false;
    if (m_manager) m_manager->KillTimer(this, kRaiseTimer);
}

void CButtonExtUI::RaiseStep() {
    if (m_nLift >= kLiftPixels) {
        // Fully up: nothing more to do until the mouse leaves.
        if (m_manager) m_manager->KillTimer(this, kRaiseTimer);
        return;
    }
    ++m_nLift;
    PlaceLifted();
}

void CButtonExtUI::StartLower() {
    m_bLowering = true;
    if (!LowerStep()) {
        m_bLowering = false;
        return;
    }
    if (m_manager) m_manager->SetTimer(this, kLowerTimer, kStepIntervalMs);
}

void CButtonExtUI::StopLower() {
    if (!m_bLowering) return;
    m_bLowering = false;
    if (m_manager) m_manager->KillTimer(this, kLowerTimer);
    // Stopped early or not, the tile ends exactly at its place.
    m_nLift = 0;
    PlaceLifted();
}

bool CButtonExtUI::LowerStep() {
    if (m_nLift <= 0) {
        m_nLift = 0;
        PlaceLifted();
        return false;
    }
    --m_nLift;
    PlaceLifted();
    return true;
}

void CButtonExtUI::PlaceLifted() {
    ui::Rect r = m_rcSaved;
    r.top -= m_nLift;
    r.bottom -= m_nLift;
    ui::Button::SetPos(r, true);
}

void CButtonExtUI::StopAnimations() {
    if (m_manager) m_manager->KillTimers(this);
    m_bRaising = m_bLowering = false;
}
