#include "ui/Label.h"

#include "Internal.h"
#include "ui/Host.h"
#include "ui/PaintManager.h"

namespace ui {

void* Label::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kLabel)) return this;
    return Control::GetInterface(name);
}

void Label::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "autocalcwidth") {
        RecordAttribute(name);
        m_autoCalcWidth = ParseBool(value);
        NeedParentUpdate();
        return;
    }
    Control::SetAttribute(name, value);
    if (name == "text" && m_autoCalcWidth) NeedParentUpdate();
}

std::string Label::GetAttribute(std::string_view name) const {
    if (name == "autocalcwidth") return m_autoCalcWidth ? "true" : "false";
    return Control::GetAttribute(name);
}

Size Label::EstimateSize(Size available) {
    Size s = m_fixed;
    if (m_autoCalcWidth && s.cx == 0 && Host::IsInstalled()) {
        Size t = Host::Current().MeasureText(GetText(), CurrentFont(), 0, kSingleLine);
        s.cx = t.cx + m_textPadding.left + m_textPadding.right;
    }
    return s;
}

void Label::PaintText(Renderer& r) {
    std::string text = GetText();
    Rect rc = TextRect();
    if (text.empty() || rc.IsEmpty()) return;
    r.DrawText(rc, text, CurrentFont(), CurrentTextColor(), m_textStyle);
}

Text::Text() { m_textStyle = kAlignLeft | kAlignTop | kWordBreak; }

void* Text::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kText)) return this;
    return Label::GetInterface(name);
}

}  // namespace ui
