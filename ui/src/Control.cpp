#include "ui/Control.h"

#include <algorithm>
#include <unordered_map>

#include "Internal.h"
#include "ui/Container.h"
#include "ui/Host.h"
#include "ui/PaintManager.h"

namespace ui {

namespace {

// Attribute names are interned so that a control remembers which it was given
// in two bytes each (lists hold many thousands of controls).
struct NameTable {
    std::unordered_map<std::string, std::uint16_t> ids;
    std::vector<std::string> names;
    std::uint16_t Id(std::string_view n) {
        auto it = ids.find(std::string(n));
        if (it != ids.end()) return it->second;
        auto id = static_cast<std::uint16_t>(names.size());
        names.emplace_back(n);
        ids.emplace(names.back(), id);
        return id;
    }
};
NameTable& Names() {
    static NameTable t;
    return t;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::string BoolText(bool b) { return b ? "true" : "false"; }
std::string IntText(int v) { return std::to_string(v); }
std::string ColorText(Color c) { return c ? FormatColor(c) : std::string(); }

}  // namespace

bool InterfaceIs(std::string_view asked, std::string_view mine) { return IEquals(asked, mine); }

Control::Control() : m_life(std::make_shared<char>()) {}

Control::~Control() = default;

void* Control::GetInterface(std::string_view name) {
    if (IEquals(name, iface::kControl)) return this;
    return nullptr;
}

void Control::SetPos(const Rect& r, bool repaint) {
    if (repaint && m_manager) m_manager->Invalidate(m_pos);
    m_pos = r;
    if (repaint && m_manager) m_manager->Invalidate(m_pos);
}

void Control::Move(int dx, int dy, bool repaint) {
    Rect r{m_pos.left + dx, m_pos.top + dy, m_pos.right + dx, m_pos.bottom + dy};
    Control::SetPos(r, repaint);
}

void Control::SetFixedWidth(int cx) {
    if (cx < 0 || m_fixed.cx == cx) return;
    m_fixed.cx = cx;
    NeedParentUpdate();
}

void Control::SetFixedHeight(int cy) {
    if (cy < 0 || m_fixed.cy == cy) return;
    m_fixed.cy = cy;
    NeedParentUpdate();
}

void Control::SetPadding(const Rect& r) {
    m_padding = r;
    NeedParentUpdate();
}

void Control::SetFloat(bool f) {
    if (m_float == f) return;
    m_float = f;
    NeedParentUpdate();
}

Size Control::EstimateSize(Size) { return m_fixed; }

bool Control::IsVisible() const {
    for (const Control* c = this; c; c = c->m_parent)
        if (!c->m_visible) return false;
    return true;
}

void Control::SetVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    if (!visible && m_manager) m_manager->ForgetInput(this);
    NeedParentUpdate();
}

bool Control::IsEffectivelyEnabled() const {
    for (const Control* c = this; c; c = c->m_parent)
        if (!c->m_enabled) return false;
    return true;
}

void Control::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Invalidate();
}

void Control::SetFocus() {
    if (m_manager) m_manager->SetFocus(this);
}

void Control::SetText(std::string text) {
    if (m_text == text) return;
    m_text = std::move(text);
    Invalidate();
}

void Control::SetBkColor(Color c) {
    m_bkColor = c;
    Invalidate();
}

void Control::SetBorderColor(Color c) {
    m_borderColor = c;
    Invalidate();
}

void Control::SetTextColor(Color c) {
    m_textColor = c;
    Invalidate();
}

void Control::SetBkImage(std::string spec) {
    m_bkImage.Set(spec);
    Invalidate();
}

void Control::RecordAttribute(std::string_view name) {
    auto id = Names().Id(name);
    if (std::find(m_attrIds.begin(), m_attrIds.end(), id) == m_attrIds.end()) m_attrIds.push_back(id);
}

std::vector<std::string> Control::GetAttributeNames() const {
    std::vector<std::string> out;
    out.reserve(m_attrIds.size());
    for (auto id : m_attrIds) out.push_back(Names().names[id]);
    return out;
}

std::string Control::ShownToolTip() const {
    for (const Control* x = this; x; x = x->GetParent())
        if (std::string t = x->HoverTip(); !t.empty()) return t;
    return {};
}

void Control::SetToolTip(std::string t) {
    if (t == m_tooltip) return;
    m_tooltip = std::move(t);
    if (m_manager) m_manager->PointerHintsChanged(this);
}

void Control::ApplyAttributeList(std::string_view list) {
    for (auto& [n, v] : ParseAttributeList(list)) SetAttribute(n, v);
}

void Control::SetAttribute(std::string_view name, std::string_view value) {
    RecordAttribute(name);
    if (name == "name") m_name.assign(value);
    else if (name == "text") SetText(std::string(value));
    else if (name == "tooltip") SetToolTip(std::string(value));
    else if (name == "userdata") m_userData.assign(value);
    else if (name == "visible") SetVisible(ParseBool(value));
    else if (name == "enabled") SetEnabled(ParseBool(value));
    else if (name == "mouse") m_mouseEnabled = ParseBool(value);
    else if (name == "float") SetFloat(ParseBool(value));
    else if (name == "pos") {
        if (auto r = ParseRect(value)) {
            m_floatPos = *r;
            m_fixed = {r->right - r->left, r->bottom - r->top};
            if (m_float) NeedParentUpdate();
            else NeedParentUpdate();
        }
    } else if (name == "width") SetFixedWidth(ParseInt(value).value_or(0));
    else if (name == "height") SetFixedHeight(ParseInt(value).value_or(0));
    else if (name == "minwidth") m_min.cx = ParseInt(value).value_or(0), NeedParentUpdate();
    else if (name == "minheight") m_min.cy = ParseInt(value).value_or(0), NeedParentUpdate();
    else if (name == "maxwidth") m_max.cx = ParseInt(value).value_or(9999999), NeedParentUpdate();
    else if (name == "maxheight") m_max.cy = ParseInt(value).value_or(9999999), NeedParentUpdate();
    else if (name == "padding") SetPadding(ParseRect(value).value_or(Rect{}));
    else if (name == "bkcolor" || name == "bkcolor1") SetBkColor(ParseColor(value).value_or(0));
    else if (name == "bkcolor2") m_bkColor2 = ParseColor(value).value_or(0), Invalidate();
    else if (name == "bordercolor") SetBorderColor(ParseColor(value).value_or(0));
    else if (name == "focusbordercolor") m_focusBorderColor = ParseColor(value).value_or(0);
    else if (name == "bordersize") m_borderSize = ParseInt(value).value_or(0), Invalidate();
    else if (name == "borderround") m_borderRound = ParseSize(value).value_or(Size{}), Invalidate();
    else if (name == "bkimage") SetBkImage(std::string(value));
    else if (name == "font") m_font = ParseInt(value).value_or(-1), Invalidate();
    else if (name == "textcolor") SetTextColor(ParseColor(value).value_or(0));
    else if (name == "disabledtextcolor") m_disabledTextColor = ParseColor(value).value_or(0), Invalidate();
    else if (name == "align") {
        m_textStyle &= ~(kAlignCenter | kAlignRight);
        if (value == "center") m_textStyle |= kAlignCenter;
        else if (value == "right") m_textStyle |= kAlignRight;
        Invalidate();
    } else if (name == "valign") {
        m_textStyle &= ~(kAlignVCenter | kAlignBottom);
        if (value == "vcenter" || value == "center") m_textStyle |= kAlignVCenter;
        else if (value == "bottom") m_textStyle |= kAlignBottom;
        Invalidate();
    } else if (name == "textpadding") m_textPadding = ParseRect(value).value_or(Rect{}), Invalidate();
    else if (name == "endellipsis") {
        if (ParseBool(value)) m_textStyle |= kEndEllipsis;
        else m_textStyle &= ~kEndEllipsis;
    } else if (name == "wordbreak") {
        if (ParseBool(value)) m_textStyle = (m_textStyle | kWordBreak) & ~kSingleLine;
        else m_textStyle = (m_textStyle & ~kWordBreak) | kSingleLine;
    } else if (name == "singleline") {
        if (ParseBool(value)) m_textStyle = (m_textStyle | kSingleLine) & ~kWordBreak;
        else m_textStyle &= ~kSingleLine;
    } else if (name == "cursor") {
        m_cursor.assign(value);
        if (m_manager) m_manager->PointerHintsChanged(this);
    } else {
        auto id = Names().Id(name);
        for (auto& [k, v] : m_extraAttrs)
            if (k == id) {
                v.assign(value);
                return;
            }
        m_extraAttrs.emplace_back(id, std::string(value));
    }
}

std::string Control::GetAttribute(std::string_view name) const {
    if (name == "name") return m_name;
    if (name == "text") return GetText();
    if (name == "tooltip") return m_tooltip;
    if (name == "userdata") return m_userData;
    if (name == "visible") return BoolText(m_visible);
    if (name == "enabled") return BoolText(m_enabled);
    if (name == "mouse") return BoolText(m_mouseEnabled);
    if (name == "float") return BoolText(m_float);
    if (name == "pos") return FormatRect(m_float ? m_floatPos : m_pos);
    if (name == "width") return IntText(m_fixed.cx);
    if (name == "height") return IntText(m_fixed.cy);
    if (name == "minwidth") return IntText(m_min.cx);
    if (name == "minheight") return IntText(m_min.cy);
    if (name == "maxwidth") return IntText(m_max.cx);
    if (name == "maxheight") return IntText(m_max.cy);
    if (name == "padding") return FormatRect(m_padding);
    if (name == "bkcolor" || name == "bkcolor1") return ColorText(m_bkColor);
    if (name == "bkcolor2") return ColorText(m_bkColor2);
    if (name == "bordercolor") return ColorText(m_borderColor);
    if (name == "focusbordercolor") return ColorText(m_focusBorderColor);
    if (name == "bordersize") return IntText(m_borderSize);
    if (name == "borderround") return FormatSize(m_borderRound);
    if (name == "bkimage") return m_bkImage.text;
    if (name == "font") return IntText(m_font);
    if (name == "textcolor") return ColorText(m_textColor);
    if (name == "disabledtextcolor") return ColorText(m_disabledTextColor);
    if (name == "align")
        return (m_textStyle & kAlignCenter) ? "center" : (m_textStyle & kAlignRight) ? "right" : "left";
    if (name == "valign")
        return (m_textStyle & kAlignVCenter) ? "vcenter" : (m_textStyle & kAlignBottom) ? "bottom" : "top";
    if (name == "textpadding") return FormatRect(m_textPadding);
    if (name == "endellipsis") return BoolText(m_textStyle & kEndEllipsis);
    if (name == "wordbreak") return BoolText(m_textStyle & kWordBreak);
    if (name == "singleline") return BoolText(m_textStyle & kSingleLine);
    if (name == "cursor") return m_cursor;
    auto& table = Names();
    auto it = table.ids.find(std::string(name));
    if (it == table.ids.end()) return {};
    for (auto& [k, v] : m_extraAttrs)
        if (k == it->second) return v;
    return {};
}

Control* Control::FindSubControl(std::string_view name) {
    Control* found = nullptr;
    Visit([&](Control* c) {
        if (c->m_name == name) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

Control* Control::FindSubControlByClass(std::string_view cls, int index) {
    Control* found = nullptr;
    Visit([&](Control* c) {
        if (c->GetClass() == cls && index-- == 0) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

bool Control::Visit(const std::function<bool(Control*)>& f) { return f(this); }

Control* Control::FindControlAt(Point pt) {
    if (!m_visible || !m_enabled || !m_mouseEnabled || !m_pos.Contains(pt)) return nullptr;
    return this;
}

bool Control::IsAncestorOf(const Control* c) const {
    for (; c; c = c->m_parent)
        if (c == this) return true;
    return false;
}

void Control::DoEvent(Event& e) {
    switch (e.type) {
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::DblClick:
    case EventType::RightButtonDown:
    case EventType::RightButtonUp:
    case EventType::ContextMenu:
    case EventType::ScrollWheel:
    case EventType::MouseMove:
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::Char:
        // Unused input goes up to the parent (rows select when a cell is hit).
        if (m_parent) m_parent->DoEvent(e);
        break;
    default:
        break;
    }
}

bool Control::Activate() { return IsVisible() && IsEffectivelyEnabled(); }

void Control::Invalidate() {
    if (m_manager && m_visible) m_manager->Invalidate(m_pos);
}

void Control::NeedUpdate() {
    if (m_manager) m_manager->NeedLayout();
}

void Control::NeedParentUpdate() {
    if (m_manager) m_manager->NeedLayout();
}

void Control::DoPaint(Renderer& r, const Rect& dirty) {
    if (Intersect(dirty, m_pos).IsEmpty()) return;
    PaintBkColor(r);
    PaintBkImage(r);
    PaintStatusImage(r);
    PaintText(r);
    PaintBorder(r);
}

void Control::PaintBkColor(Renderer& r) {
    if (!m_bkColor) return;
    if (m_borderRound.cx > 0 || m_borderRound.cy > 0)
        r.FillRoundRect(m_pos, m_borderRound.cx, m_borderRound.cy, m_bkColor);
    else
        r.FillRect(m_pos, m_bkColor);
}

void Control::PaintBkImage(Renderer& r) {
    if (!m_bkImage.Empty()) DrawImage(r, m_bkImage);
}

void Control::PaintStatusImage(Renderer&) {}

void Control::PaintText(Renderer&) {}

void Control::PaintBorder(Renderer& r) {
    Color c = (m_focused && m_focusBorderColor) ? m_focusBorderColor : m_borderColor;
    if (m_borderSize <= 0 || !c) return;
    if (m_borderRound.cx > 0 || m_borderRound.cy > 0)
        r.DrawRoundRect(m_pos, m_borderRound.cx, m_borderRound.cy, m_borderSize, c);
    else
        r.DrawRect(m_pos, m_borderSize, c);
}

bool Control::DrawImage(Renderer& r, const std::string& spec, int frame, int alphaScale) {
    ImageAttr a;
    a.Set(spec);
    return DrawImage(r, a, frame, alphaScale);
}

bool Control::DrawImage(Renderer& r, const ImageAttr& img, int frame, int alphaScale) {
    return DrawImage(r, img.spec, m_pos, frame, alphaScale);
}

bool Control::DrawImage(Renderer& r, const ImageSpec& spec, const Rect& box, int frame, int alphaScale) {
    if (spec.file.empty() || !m_manager) return false;
    auto image = m_manager->GetImage(spec.file);
    if (!image) return false;
    Size is = image->GetSize();
    Rect src = spec.source.value_or(Rect{0, 0, is.cx, is.cy});
    Rect dst = box;
    if (spec.dest) {
        const Rect& d = *spec.dest;
        dst = {box.left + d.left, box.top + d.top, box.left + d.right, box.top + d.bottom};
    }
    int alpha = std::clamp(spec.fade * alphaScale / 255, 0, 255);
    if (alpha == 0 || dst.IsEmpty()) return true;
    const Rect& c = spec.corner;
    if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
        r.DrawImage(*image, frame, src, dst, alpha);
        return true;
    }
    // Nine-grid: the corners keep their size, the edges and the centre stretch.
    const int sx[4] = {src.left, src.left + c.left, src.right - c.right, src.right};
    const int sy[4] = {src.top, src.top + c.top, src.bottom - c.bottom, src.bottom};
    const int dx[4] = {dst.left, dst.left + c.left, dst.right - c.right, dst.right};
    const int dy[4] = {dst.top, dst.top + c.top, dst.bottom - c.bottom, dst.bottom};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (spec.hole && i == 1 && j == 1) continue;
            Rect s{sx[i], sy[j], sx[i + 1], sy[j + 1]};
            Rect d{dx[i], dy[j], dx[i + 1], dy[j + 1]};
            if (!s.IsEmpty() && !d.IsEmpty()) r.DrawImage(*image, frame, s, d, alpha);
        }
    return true;
}

void Control::SetManager(PaintManager* manager, Container* parent, bool) {
    m_manager = manager;
    m_parent = parent;
}

void Control::Expire() { m_life = std::make_shared<char>(); }

Color Control::CurrentTextColor() const {
    if (!IsEffectivelyEnabled() && m_disabledTextColor) return m_disabledTextColor;
    return m_textColor ? m_textColor : 0xFF000000u;
}

FontSpec Control::CurrentFont() const { return m_manager ? m_manager->GetFont(m_font) : FontSpec{}; }

std::string Control::HoverTip() const {
    if (!m_tooltip.empty() || !(m_textStyle & kEndEllipsis) || m_text.empty() || !Host::IsInstalled())
        return m_tooltip;
    const Rect r = TextRect();
    const Size need = Host::Current().MeasureText(m_text, CurrentFont(), 0, m_textStyle & ~kEndEllipsis);
    return need.cx > r.Width() ? m_text : std::string();
}

Rect Control::TextRect() const {
    return {m_pos.left + m_textPadding.left, m_pos.top + m_textPadding.top, m_pos.right - m_textPadding.right,
            m_pos.bottom - m_textPadding.bottom};
}

}  // namespace ui
