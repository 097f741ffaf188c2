#pragma once
// A home-page tile ("ButtonEx" in the skin): it rises by 4 pixels while the mouse is
// over it and sinks back when the mouse leaves.
//
// The movement runs on UI-thread timers of the control, one step per tick, so the
// control is never touched from another thread and stops with it: leaving the
// window or being destroyed kills its timers.
#include "controls/HoverAnimation.h"
#include "ui/Button.h"

class CButtonExtUI : public ui::Button, private CHoverAnimation::Steps {
public:
    CButtonExtUI();
    ~CButtonExtUI() override;

    std::string_view GetClass() const override { return "ButtonExtUI"; }
    void* GetInterface(std::string_view name) override;
    void DoEvent(ui::Event& e) override;
    // Layout placement: the tile keeps its lift above the new place, which becomes
    // the place it returns to.
    void SetPos(const ui::Rect& r, bool repaint = true) override;
    void SetManager(ui::PaintManager* manager, ui::Container* parent, bool init = true) override;

    bool IsRaising() const { return m_hover.In(); }
    bool IsLowering() const { return m_hover.Out(); }
    const ui::Rect& GetSavedPos() const { return m_rcSaved; }

    static constexpr int kLiftPixels = 4;
    static constexpr int kStepIntervalMs = 30;

private:
    // The hover animation: raising in, lowering out.
    void Entered() override;
    bool StepIn() override;
    // One step down; false when the tile has reached its place (and was snapped to it).
    bool StepOut() override;
    void OutStopped() override;
    void PlaceLifted();

    ui::Rect m_rcSaved;  // the tile's place at the last mouse enter
    int m_nLift = 0;     // pixels above m_rcSaved
    CHoverAnimation m_hover{*this, *this, kStepIntervalMs};
};
