#pragma once
// A progress bar: a value between min and max drawn as a coloured or imaged part.
#include "ui/Label.h"

namespace ui {

class Progress : public Label {
public:
    std::string_view GetClass() const override { return "ProgressUI"; }
    void* GetInterface(std::string_view name) override;
    int GetMinValue() const { return m_min; }
    int GetMaxValue() const { return m_max; }
    int GetValue() const { return m_value; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    void SetValue(int v);  // kept within [min, max]
    Color GetForeColor() const { return m_foreColor; }
    void SetForeColor(Color c);
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    void PaintStatusImage(Renderer& r) override;
    Rect GetForeRect() const;  // the part drawn for the value

private:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_horizontal = true;
    Color m_foreColor = 0;
    ImageAttr m_foreImage;
};

}  // namespace ui
