#include "ui/Progress.h"

#include <algorithm>

#include "Internal.h"

namespace ui {

void* Progress::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kProgress)) return this;
    return Label::GetInterface(name);
}

void Progress::SetMinValue(int v) {
    m_min = v;
    if (m_max < m_min) m_max = m_min;
    SetValue(m_value);
    Invalidate();
}

void Progress::SetMaxValue(int v) {
    m_max = v;
    if (m_min > m_max) m_min = m_max;
    SetValue(m_value);
    Invalidate();
}

void Progress::SetValue(int v) {
    v = std::clamp(v, m_min, m_max);
    if (v == m_value) return;
    m_value = v;
    Invalidate();
}

void Progress::SetForeColor(Color c) {
    m_foreColor = c;
    Invalidate();
}

void Progress::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "min") RecordAttribute(name), SetMinValue(ParseInt(value).value_or(0));
    else if (name == "max") RecordAttribute(name), SetMaxValue(ParseInt(value).value_or(100));
    else if (name == "value") RecordAttribute(name), SetValue(ParseInt(value).value_or(0));
    else if (name == "hor") RecordAttribute(name), m_horizontal = ParseBool(value), Invalidate();
    else if (name == "forecolor") RecordAttribute(name), SetForeColor(ParseColor(value).value_or(0));
    else if (name == "foreimage") RecordAttribute(name), m_foreImage.Set(value), Invalidate();
    else Label::SetAttribute(name, value);
}

std::string Progress::GetAttribute(std::string_view name) const {
    if (name == "min") return std::to_string(m_min);
    if (name == "max") return std::to_string(m_max);
    if (name == "value") return std::to_string(m_value);
    if (name == "hor") return m_horizontal ? "true" : "false";
    if (name == "forecolor") return m_foreColor ? FormatColor(m_foreColor) : "";
    if (name == "foreimage") return m_foreImage.text;
    return Label::GetAttribute(name);
}

Rect Progress::GetForeRect() const {
    Rect r = m_pos;
    long long span = static_cast<long long>(m_max) - m_min;
    if (span <= 0) return {r.left, r.top, r.left, r.bottom};
    if (m_horizontal) r.right = r.left + static_cast<int>(r.Width() * (static_cast<long long>(m_value) - m_min) / span);
    else r.top = r.bottom - static_cast<int>(r.Height() * (static_cast<long long>(m_value) - m_min) / span);
    return r;
}

void Progress::PaintStatusImage(Renderer& r) {
    Rect fore = GetForeRect();
    if (fore.IsEmpty()) return;
    if (!m_foreImage.Empty()) {
        // The image's part for the value, drawn into the value's part.
        ImageAttr part = m_foreImage;
        part.spec.dest = Rect{fore.left - m_pos.left, fore.top - m_pos.top, fore.right - m_pos.left,
                              fore.bottom - m_pos.top};
        DrawImage(r, part);
        return;
    }
    if (!m_foreColor) return;
    if (m_borderRound.cx > 0 || m_borderRound.cy > 0) r.FillRoundRect(fore, m_borderRound.cx, m_borderRound.cy, m_foreColor);
    else r.FillRect(fore, m_foreColor);
}

}  // namespace ui
