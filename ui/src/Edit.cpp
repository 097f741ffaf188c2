#include "ui/Edit.h"

#include "Internal.h"
#include "ui/Host.h"
#include "ui/PaintManager.h"

namespace ui {

namespace {
// Length in characters and the byte offset of character `n` of UTF-8 text.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
size_t ByteOffsetOfChar(const std::string& s, size_t n) {
    size_t i = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n-- == 0) return i;
    return s.size();
}
}  // namespace

Edit::Edit() {
    m_textStyle = kAlignLeft | kAlignVCenter | kSingleLine;
    m_textPadding = {4, 2, 4, 2};
}

void* Edit::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kEdit)) return this;
    return Label::GetInterface(name);
}

void Edit::SetText(std::string text) {
    if (m_maxChar > 0 && CharCount(text) > static_cast<size_t>(m_maxChar))
        text.resize(ByteOffsetOfChar(text, m_maxChar));
    Label::SetText(std::move(text));
}

void Edit::ReplaceText(std::string text) {
    std::string before = m_text;
    SetText(std::move(text));
    if (m_text != before && m_manager) m_manager->SendNotify(this, notify::kTextChanged);
}

void Edit::DoEvent(Event& e) {
    switch (e.type) {
    case EventType::MouseEnter:
        m_hot = true;
        Invalidate();
        return;
    case EventType::MouseLeave:
        m_hot = false;
        Invalidate();
        return;
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::DblClick:
    case EventType::MouseMove:
        return;
    case EventType::SetFocus:
    case EventType::KillFocus:
        Invalidate();
        return;
    case EventType::Char:
        if (!m_readOnly && IsEffectivelyEnabled() && !e.text.empty() &&
            static_cast<unsigned char>(e.text[0]) >= 0x20) {
            ReplaceText(m_text + e.text);
            e.handled = true;
        }
        return;
    case EventType::KeyDown:
        if (e.key == Key::Backspace && !m_readOnly && !m_text.empty()) {
            size_t n = CharCount(m_text);
            ReplaceText(m_text.substr(0, ByteOffsetOfChar(m_text, n - 1)));
            e.handled = true;
            return;
        }
        if (e.key == Key::Enter) {
            e.handled = true;
            if (m_manager) m_manager->SendNotify(this, notify::kReturn);
            return;
        }
        break;
    default:
        break;
    }
    Label::DoEvent(e);
}

void Edit::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "maxchar") RecordAttribute(name), m_maxChar = ParseInt(value).value_or(255);
    else if (name == "readonly") RecordAttribute(name), m_readOnly = ParseBool(value);
    else if (name == "password") RecordAttribute(name), m_password = ParseBool(value);
    else if (name == "normalimage") RecordAttribute(name), m_normalImage.Set(value);
    else if (name == "hotimage") RecordAttribute(name), m_hotImage.Set(value);
    else if (name == "focusedimage") RecordAttribute(name), m_focusedImage.Set(value);
    else if (name == "disabledimage") RecordAttribute(name), m_disabledImage.Set(value);
    else Label::SetAttribute(name, value);
}

std::string Edit::GetAttribute(std::string_view name) const {
    if (name == "maxchar") return std::to_string(m_maxChar);
    if (name == "readonly") return m_readOnly ? "true" : "false";
    if (name == "password") return m_password ? "true" : "false";
    if (name == "normalimage") return m_normalImage.text;
    if (name == "hotimage") return m_hotImage.text;
    if (name == "focusedimage") return m_focusedImage.text;
    if (name == "disabledimage") return m_disabledImage.text;
    return Label::GetAttribute(name);
}

void Edit::PaintStatusImage(Renderer& r) {
    if (!IsEffectivelyEnabled() && DrawImage(r, m_disabledImage)) return;
    if (m_focused && DrawImage(r, m_focusedImage)) return;
    if (m_hot && DrawImage(r, m_hotImage)) return;
    DrawImage(r, m_normalImage);
}

void Edit::PaintText(Renderer& r) {
    std::string shown = m_password ? std::string(CharCount(m_text), '*') : m_text;
    Rect rc = TextRect();
    if (rc.IsEmpty()) return;
    FontSpec font = CurrentFont();
    if (!shown.empty()) r.DrawText(rc, shown, font, CurrentTextColor(), m_textStyle);
    if (m_focused && Host::IsInstalled()) {
        // The caret stays at the end: typing appends.
        int x = rc.left + Host::Current().MeasureText(shown, font, 0, kSingleLine).cx;
        int h = font.size + 4;
        int top = rc.top + (rc.Height() - h) / 2;
        r.DrawLine({x, top}, {x, top + h}, 1, CurrentTextColor());
    }
}

}  // namespace ui
