#include "controls/HoverAnimation.h"

#include "ui/Control.h"
#include "ui/PaintManager.h"

namespace {
constexpr int kInTimer = 1;
constexpr int kOutTimer = 2;
} // namespace

CHoverAnimation::CHoverAnimation(ui::Control& owner, Steps& steps, int intervalMs)
    : m_owner(owner), m_steps(steps), m_nIntervalMs(intervalMs) {}

bool CHoverAnimation::Handle(const ui::Event& e) {
    switch (e.type) {
    case ui::EventType::MouseEnter:
        StopOut();
        m_steps.Entered();
        if (!m_bIn)
            StartIn();
        return false;
    case ui::EventType::MouseLeave:
        StopIn();
        if (!m_bOut)
            StartOut();
        return false;
    case ui::EventType::Timer:
        if (e.timerId == kInTimer) {
            if (!m_steps.StepIn())
                if (ui::PaintManager* m = m_owner.GetManager())
                    m->KillTimer(&m_owner, kInTimer);
            return true;
        }
        if (e.timerId == kOutTimer) {
            if (!m_steps.StepOut())
                StopOut();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CHoverAnimation::Stop() {
    if (ui::PaintManager* m = m_owner.GetManager())
        m->KillTimers(&m_owner);
    m_bIn = m_bOut = false;
}

void CHoverAnimation::StartIn() {
    if (!m_steps.BeginIn())
        return;
    m_bIn = true;
    // The first step at once; the timer takes the rest (and stops itself when done).
    m_steps.StepIn();
    if (ui::PaintManager* m = m_owner.GetManager())
        m->SetTimer(&m_owner, kInTimer, m_nIntervalMs);
}

void CHoverAnimation::StopIn() {
    if (!m_bIn)
        return;
    m_bIn = false;
    if (ui::PaintManager* m = m_owner.GetManager())
        m->KillTimer(&m_owner, kInTimer);
}

void CHoverAnimation::StartOut() {
    if (!m_steps.BeginOut())
        return;
    m_bOut = true;
    if (!m_steps.StepOut()) {
        m_bOut = false;
        return;
    }
    if (ui::PaintManager* m = m_owner.GetManager())
        m->SetTimer(&m_owner, kOutTimer, m_nIntervalMs);
}

void CHoverAnimation::StopOut() {
    if (!m_bOut)
        return;
    m_bOut = false;
    if (ui::PaintManager* m = m_owner.GetManager())
        m->KillTimer(&m_owner, kOutTimer);
    m_steps.OutStopped();
}
