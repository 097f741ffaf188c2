#pragma once
// A mode-bar head ("VerticalLayoutEx" in the skin): its "xxx" bar grows from the
// middle while the mouse is over it and spans the head while its option is selected.
#include "ui/Container.h"

class CVerticalLayoutExUI : public ui::VerticalLayout {
public:
    std::string_view GetClass() const override { return "VerticalLayoutEx"; }
    void* GetInterface(std::string_view name) override;
};
