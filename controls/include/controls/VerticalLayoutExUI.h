#pragma once
// A mode-bar head ("VerticalLayoutEx" in the skin): its "xxx" bar grows from the
// middle while the mouse is over it and spans the head while its option is selected.
//
// The bar moves on UI-thread timers of the head, one step per tick; leaving the
// window or being destroyed kills them.
#include "controls/HoverAnimation.h"
#include "ui/Container.h"

class CVerticalLayoutExUI : public ui::VerticalLayout, private CHoverAnimation::Steps {
public:
    ~CVerticalLayoutExUI() override;

    std::string_view GetClass() const override { return "VerticalLayoutEx"; }
    void* GetInterface(std::string_view name) override;
    void DoEvent(ui::Event& e) override;
    void PaintStatusImage(ui::Renderer& r) override;
    // A new layout keeps an animated bar where the animation has it.
    void SetPos(const ui::Rect& r, bool repaint = true) override;
    void SetManager(ui::PaintManager* manager, ui::Container* parent, bool init = true) override;

    bool IsGrowing() const { return m_hover.In(); }
    bool IsShrinking() const { return m_hover.Out(); }

    static constexpr int kBarStartWidth = 22;
    static constexpr int kBarFullWidth = 142;
    static constexpr int kBarHeight = 3;
    static constexpr int kBarStepPerSide = 12;
    static constexpr int kStepIntervalMs = 30;

private:
    ui::Control* Bar();
    // The bar `width` pixels wide, centred at the bottom of the head.
    ui::Rect BarRect(int width) const;
    void PlaceBar(ui::Control* bar);
    // The hover animation: growing in, shrinking out.
    bool BeginIn() override;
    bool StepIn() override;
    bool BeginOut() override;
    // One step narrower; false when the bar was hidden (the shrink is over).
    bool StepOut() override;

    int m_nBarWidth = 0;  // width the animation gives the bar; 0: not animated
    CHoverAnimation m_hover{*this, *this, kStepIntervalMs};
};
