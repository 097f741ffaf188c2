#include "ui/Edit.h"

#include <algorithm>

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
    m_caret = m_anchor = CharCount(m_text);
}

void Edit::ReplaceText(std::string text) {
    std::string before = m_text;
    SetText(std::move(text));
    if (m_text != before && m_manager) m_manager->SendNotify(this, notify::kTextChanged);
}

std::pair<int, int> Edit::GetSel() const {
    return {static_cast<int>(std::min(m_caret, m_anchor)), static_cast<int>(std::max(m_caret, m_anchor))};
}

void Edit::SetSel(int start, int end) {
    const size_t n = CharCount(m_text);
    auto clampIndex = [n](int i) { return i < 0 ? n : std::min(static_cast<size_t>(i), n); };
    m_anchor = clampIndex(start < 0 ? 0 : start);
    m_caret = clampIndex(end);
    Invalidate();
}

void Edit::ReplaceSel(std::string_view text) {
    auto [from, to] = GetSel();
    const size_t a = ByteOffsetOfChar(m_text, from), b = ByteOffsetOfChar(m_text, to);
    std::string insert(text);
    if (m_maxChar > 0) {
        size_t room = static_cast<size_t>(m_maxChar) - std::min<size_t>(m_maxChar, CharCount(m_text) - (to - from));
        if (CharCount(insert) > room) insert.resize(ByteOffsetOfChar(insert, room));
    }
    const size_t caret = from + CharCount(insert);
    ReplaceText(m_text.substr(0, a) + insert + m_text.substr(b));
    m_caret = m_anchor = caret;
    Invalidate();
}

void Edit::MoveCaret(size_t to, bool extend) {
    m_caret = std::min(to, CharCount(m_text));
    if (!extend) m_anchor = m_caret;
    Invalidate();
}

// Backspace and Delete: the selection, else the character before or after.
void Edit::EraseOr(bool forward) {
    if (m_caret == m_anchor) {
        if (forward ? m_caret >= CharCount(m_text) : m_caret == 0) return;
        m_anchor = forward ? m_caret + 1 : m_caret - 1;
    }
    ReplaceSel({});
}

std::string Edit::ShownText() const { return m_password ? std::string(CharCount(m_text), '*') : m_text; }

namespace {
int PrefixWidth(const std::string& shown, size_t chars, const FontSpec& font) {
    if (chars == 0 || !Host::IsInstalled()) return 0;
    return Host::Current().MeasureText(std::string_view(shown).substr(0, ByteOffsetOfChar(shown, chars)), font, 0, kSingleLine).cx;
}
}  // namespace

int Edit::TextOriginX(const std::string& shown) const {
    Rect rc = TextRect();
    int width = PrefixWidth(shown, CharCount(shown), CurrentFont());
    // Text that fits keeps its alignment; longer text scrolls.
    if (width > rc.Width()) return rc.left - m_scrollX;
    if (m_textStyle & kAlignCenter) return rc.left + (rc.Width() - width) / 2;
    if (m_textStyle & kAlignRight) return rc.right - width;
    return rc.left;
}

int Edit::CharAtX(int x) const {
    const std::string shown = ShownText();
    const FontSpec font = CurrentFont();
    const int rel = x - TextOriginX(shown);
    const size_t n = CharCount(shown);
    // The boundary nearest to x.
    int prev = 0;
    for (size_t i = 1; i <= n; ++i) {
        int w = PrefixWidth(shown, i, font);
        if (rel < (prev + w) / 2) return static_cast<int>(i - 1);
        prev = w;
    }
    return static_cast<int>(n);
}

void Edit::DoEvent(Event& e) {
    const bool editable = !m_readOnly && IsEffectivelyEnabled();
    const bool shift = (e.modifiers & kModShift) != 0;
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
        MoveCaret(CharAtX(e.pt.x), shift);
        return;
    case EventType::MouseMove:
        // Dragging with the button held selects.
        if (m_manager && m_manager->GetPushed() == this) MoveCaret(CharAtX(e.pt.x), true);
        return;
    case EventType::DblClick:
        SetSel(0, -1);
        return;
    case EventType::ButtonUp:
        return;
    case EventType::SetFocus:
    case EventType::KillFocus:
        Invalidate();
        return;
    case EventType::Char:
        if (editable && !e.text.empty() && static_cast<unsigned char>(e.text[0]) >= 0x20) {
            ReplaceSel(e.text);
            e.handled = true;
        }
        return;
    case EventType::KeyDown: {
        auto [from, to] = GetSel();
        switch (e.key) {
        case Key::Left:
            MoveCaret(from != to && !shift ? from : (m_caret > 0 ? m_caret - 1 : 0), shift);
            break;
        case Key::Right:
            MoveCaret(from != to && !shift ? to : m_caret + 1, shift);
            break;
        case Key::Home:
            MoveCaret(0, shift);
            break;
        case Key::End:
            MoveCaret(CharCount(m_text), shift);
            break;
        case Key::Backspace:
        case Key::Delete:
            if (editable) EraseOr(e.key == Key::Delete);
            break;
        case Key::Enter:
            if (m_manager) m_manager->SendNotify(this, notify::kReturn);
            break;
        default:
            Label::DoEvent(e);
            return;
        }
        e.handled = true;
        return;
    }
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
    const std::string shown = ShownText();
    Rect rc = TextRect();
    if (rc.IsEmpty()) return;
    const FontSpec font = CurrentFont();
    const int width = PrefixWidth(shown, CharCount(shown), font);
    const int caretX = PrefixWidth(shown, m_caret, font);
    // Scroll so that the caret stays inside, without empty room after the text.
    if (caretX - m_scrollX > rc.Width() - 1) m_scrollX = caretX - rc.Width() + 1;
    if (caretX < m_scrollX) m_scrollX = caretX;
    m_scrollX = std::clamp(m_scrollX, 0, std::max(0, width + 1 - rc.Width()));
    const int origin = TextOriginX(shown);
    r.PushClip(rc);
    auto [from, to] = GetSel();
    if (m_focused && from != to) {
        Rect sel{origin + PrefixWidth(shown, from, font), rc.top, origin + PrefixWidth(shown, to, font), rc.bottom};
        r.FillRect(sel, 0xFFB5D5FF);
    }
    if (!shown.empty()) {
        // Drawn from its origin (alignment and scrolling are in it), never cut short.
        Rect line{origin, rc.top, origin + width + font.size, rc.bottom};
        unsigned style = (m_textStyle & ~(kAlignCenter | kAlignRight | kEndEllipsis | kWordBreak)) | kSingleLine;
        r.DrawText(line, shown, font, CurrentTextColor(), style);
    }
    if (m_focused) {
        int x = origin + caretX;
        int h = font.size + 4;
        int top = rc.top + (rc.Height() - h) / 2;
        r.DrawLine({x, top}, {x, top + h}, 1, CurrentTextColor());
    }
    r.PopClip();
}

}  // namespace ui
