#pragma once
// Text controls: a single-line label and a multi-line text.
#include "ui/Control.h"

namespace ui {

class Label : public Control {
public:
    std::string_view GetClass() const override { return "LabelUI"; }
    void* GetInterface(std::string_view name) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    Size EstimateSize(Size available) override;
    void PaintText(Renderer& r) override;

protected:
    bool m_autoCalcWidth = false;
};

class Text : public Label {
public:
    Text();
    std::string_view GetClass() const override { return "TextUI"; }
    void* GetInterface(std::string_view name) override;
};

}  // namespace ui
