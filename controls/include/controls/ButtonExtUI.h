#pragma once
// A home-page tile ("ButtonEx" in the skin): it rises by 4 pixels while the mouse is
// over it and sinks back when the mouse leaves.
#include "ui/Button.h"

class CButtonExtUI : public ui::Button {
public:
    std::string_view GetClass() const override { return "ButtonExtUI"; }
    void* GetInterface(std::string_view name) override;
};
