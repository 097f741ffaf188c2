#include "ui/Button.h"

#include "Internal.h"
#include "ui/Container.h"
#include "ui/PaintManager.h"

namespace ui {

Button::Button() { m_textStyle = kAlignCenter | kAlignVCenter | kSingleLine; }

void* Button::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kButton)) return this;
    return Label::GetInterface(name);
}

bool Button::Activate() {
    if (!Label::Activate()) return false;
    if (m_manager) m_manager->SendNotify(this, notify::kClick);
    return true;
}

void Button::DoEvent(Event& e) {
    switch (e.type) {
    case EventType::MouseEnter:
        if (IsEffectivelyEnabled()) m_hot = true, Invalidate();
        return;
    case EventType::MouseLeave:
        m_hot = false;
        Invalidate();
        return;
    case EventType::ButtonDown:
    case EventType::DblClick:
        if (IsEffectivelyEnabled()) m_pushed = true, Invalidate();
        return;
    case EventType::MouseMove:
        return;
    case EventType::ButtonUp:
        if (m_pushed) {
            m_pushed = false;
            Invalidate();
            if (m_pos.Contains(e.pt)) Activate();
        }
        return;
    case EventType::KeyDown:
        if (e.key == Key::Space || e.key == Key::Enter) {
            e.handled = true;
            Activate();
            return;
        }
        break;
    default:
        break;
    }
    Label::DoEvent(e);
}

void Button::SetAttribute(std::string_view name, std::string_view value) {
    auto img = [&](ImageAttr& a) {
        RecordAttribute(name);
        a.Set(value);
        Invalidate();
    };
    auto col = [&](Color& c) {
        RecordAttribute(name);
        c = ParseColor(value).value_or(0);
        Invalidate();
    };
    if (name == "normalimage") img(m_normalImage);
    else if (name == "hotimage") img(m_hotImage);
    else if (name == "pushedimage") img(m_pushedImage);
    else if (name == "focusedimage") img(m_focusedImage);
    else if (name == "disabledimage") img(m_disabledImage);
    else if (name == "hottextcolor") col(m_hotTextColor);
    else if (name == "pushedtextcolor") col(m_pushedTextColor);
    else if (name == "focusedtextcolor") col(m_focusedTextColor);
    else if (name == "hotbkcolor") col(m_hotBkColor);
    else if (name == "pushedbkcolor") col(m_pushedBkColor);
    else Label::SetAttribute(name, value);
}

std::string Button::GetAttribute(std::string_view name) const {
    auto col = [](Color c) { return c ? FormatColor(c) : std::string(); };
    if (name == "normalimage") return m_normalImage.text;
    if (name == "hotimage") return m_hotImage.text;
    if (name == "pushedimage") return m_pushedImage.text;
    if (name == "focusedimage") return m_focusedImage.text;
    if (name == "disabledimage") return m_disabledImage.text;
    if (name == "hottextcolor") return col(m_hotTextColor);
    if (name == "pushedtextcolor") return col(m_pushedTextColor);
    if (name == "focusedtextcolor") return col(m_focusedTextColor);
    if (name == "hotbkcolor") return col(m_hotBkColor);
    if (name == "pushedbkcolor") return col(m_pushedBkColor);
    return Label::GetAttribute(name);
}

void Button::PaintBkColor(Renderer& r) {
    Color c = 0;
    if (IsEffectivelyEnabled()) {
        if (m_pushed && m_pushedBkColor) c = m_pushedBkColor;
        else if ((m_hot || m_pushed) && m_hotBkColor) c = m_hotBkColor;
    }
    if (!c) return Label::PaintBkColor(r);
    if (m_borderRound.cx > 0 || m_borderRound.cy > 0) r.FillRoundRect(m_pos, m_borderRound.cx, m_borderRound.cy, c);
    else r.FillRect(m_pos, c);
}

void Button::PaintStatusImage(Renderer& r) {
    if (!IsEffectivelyEnabled()) {
        if (DrawImage(r, m_disabledImage)) return;
    } else if (m_pushed) {
        if (DrawImage(r, m_pushedImage)) return;
    } else if (m_hot) {
        if (DrawImage(r, m_hotImage)) return;
    } else if (m_focused) {
        if (DrawImage(r, m_focusedImage)) return;
    }
    DrawImage(r, m_normalImage);
}

void Button::PaintText(Renderer& r) {
    std::string text = GetText();
    Rect rc = TextRect();
    if (text.empty() || rc.IsEmpty()) return;
    Color c = CurrentTextColor();
    if (IsEffectivelyEnabled()) {
        if (m_pushed && m_pushedTextColor) c = m_pushedTextColor;
        else if ((m_hot || m_pushed) && m_hotTextColor) c = m_hotTextColor;
        else if (m_focused && m_focusedTextColor) c = m_focusedTextColor;
    }
    r.DrawText(rc, text, CurrentFont(), c, m_textStyle);
}

// --- fade button

void* FadeButton::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kFadeButton)) return this;
    return Button::GetInterface(name);
}

namespace {
constexpr int kFadeTimer = 0x6A20;
constexpr int kFadeStep = 51;  // five steps from normal to hot
constexpr int kFadeIntervalMs = 30;
}  // namespace

void FadeButton::StartFade(bool in) {
    m_fadingIn = in;
    if (m_manager) m_manager->SetTimer(this, kFadeTimer, kFadeIntervalMs);
}

void FadeButton::DoEvent(Event& e) {
    if (e.type == EventType::MouseEnter && IsEffectivelyEnabled() && !m_hotImage.Empty()) StartFade(true);
    else if (e.type == EventType::MouseLeave && m_fade > 0) StartFade(false);
    else if (e.type == EventType::Timer && e.timerId == kFadeTimer) {
        m_fade = std::clamp(m_fade + (m_fadingIn ? kFadeStep : -kFadeStep), 0, 255);
        if ((m_fadingIn && m_fade == 255) || (!m_fadingIn && m_fade == 0)) m_manager->KillTimer(this, kFadeTimer);
        Invalidate();
        return;
    }
    Button::DoEvent(e);
}

void FadeButton::PaintStatusImage(Renderer& r) {
    if (!IsEffectivelyEnabled() || m_pushed || m_hotImage.Empty()) return Button::PaintStatusImage(r);
    DrawImage(r, m_normalImage);
    if (m_fade > 0) DrawImage(r, m_hotImage, 0, m_fade);
}

// --- option

Option::~Option() {
    if (m_manager && !m_group.empty()) m_manager->RemoveOptionGroup(m_group, this);
}

void* Option::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kOption)) return this;
    return Button::GetInterface(name);
}

void Option::SetManager(PaintManager* manager, Container* parent, bool init) {
    if (m_manager != manager && !m_group.empty()) {
        if (m_manager) m_manager->RemoveOptionGroup(m_group, this);
        if (manager) manager->AddOptionGroup(m_group, this);
    }
    Button::SetManager(manager, parent, init);
}

void Option::SetGroup(std::string group) {
    if (group == m_group) return;
    if (m_manager && !m_group.empty()) m_manager->RemoveOptionGroup(m_group, this);
    m_group = std::move(group);
    if (m_manager && !m_group.empty()) m_manager->AddOptionGroup(m_group, this);
}

void Option::Selected(bool selected, bool notify) {
    if (m_selected == selected) return;
    m_selected = selected;
    Invalidate();
    std::vector<ControlRef> replaced;
    if (selected && m_manager && !m_group.empty()) {
        if (auto* group = m_manager->GetOptionGroup(m_group)) {
            for (Option* o : *group)
                if (o != this && o->m_selected) {
                    o->m_selected = false;
                    o->Invalidate();
                    replaced.push_back(o->GetRef());
                }
        }
    }
    if (!notify || !m_manager) return;
    // Handlers may change the tree; every sender is re-checked before use.
    ControlRef self = GetRef();
    PaintManager* pm = m_manager;
    if (selected) {
        pm->SendNotify(this, notify::kSelectChanged);
        for (auto& r : replaced)
            if (Control* o = r.Get()) pm->SendNotify(o, notify::kUnselected);
        if (auto* me = static_cast<Option*>(self.Get())) me->SelectBoundTab();
    } else {
        pm->SendNotify(this, notify::kUnselected);
    }
}

void Option::SelectBoundTab() {
    if (!m_manager || m_bindTabName.empty()) return;
    Control* c = m_manager->FindControl(m_bindTabName);
    auto* tab = c ? static_cast<TabLayout*>(c->GetInterface(iface::kTabLayout)) : nullptr;
    if (!tab) return;
    tab->SelectItem(m_bindTabIndex >= 0 ? m_bindTabIndex : 0);
}

bool Option::Activate() {
    if (!Control::Activate()) return false;
    ControlRef self = GetRef();
    // "click" first: handlers read the state from before the click.
    if (m_manager) m_manager->SendNotify(this, notify::kClick);
    auto* me = static_cast<Option*>(self.Get());
    if (!me) return true;
    if (!me->m_group.empty()) me->Selected(true);
    else me->Selected(!me->m_selected);
    return true;
}

void Option::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "group") {
        RecordAttribute(name);
        SetGroup(std::string(value));
    } else if (name == "selected") {
        RecordAttribute(name);
        Selected(ParseBool(value), m_manager != nullptr);
    } else if (name == "bindtabname" || name == "bindtablayoutname") {
        RecordAttribute(name);
        m_bindTabName.assign(value);
    } else if (name == "bindtabindex") {
        RecordAttribute(name);
        m_bindTabIndex = ParseInt(value).value_or(-1);
    } else if (name == "selectedimage") {
        RecordAttribute(name);
        m_selectedImage.Set(value);
    } else if (name == "selectedhotimage") {
        RecordAttribute(name);
        m_selectedHotImage.Set(value);
    } else if (name == "selectedtextcolor") {
        RecordAttribute(name);
        m_selectedTextColor = ParseColor(value).value_or(0);
    } else if (name == "selectedbkcolor") {
        RecordAttribute(name);
        m_selectedBkColor = ParseColor(value).value_or(0);
    } else {
        Button::SetAttribute(name, value);
    }
}

std::string Option::GetAttribute(std::string_view name) const {
    if (name == "group") return m_group;
    if (name == "selected") return m_selected ? "true" : "false";
    if (name == "bindtabname" || name == "bindtablayoutname") return m_bindTabName;
    if (name == "bindtabindex") return std::to_string(m_bindTabIndex);
    if (name == "selectedimage") return m_selectedImage.text;
    if (name == "selectedhotimage") return m_selectedHotImage.text;
    if (name == "selectedtextcolor") return m_selectedTextColor ? FormatColor(m_selectedTextColor) : "";
    if (name == "selectedbkcolor") return m_selectedBkColor ? FormatColor(m_selectedBkColor) : "";
    return Button::GetAttribute(name);
}

void Option::PaintBkColor(Renderer& r) {
    if (m_selected && m_selectedBkColor) {
        if (m_borderRound.cx > 0 || m_borderRound.cy > 0)
            r.FillRoundRect(m_pos, m_borderRound.cx, m_borderRound.cy, m_selectedBkColor);
        else
            r.FillRect(m_pos, m_selectedBkColor);
        return;
    }
    Button::PaintBkColor(r);
}

void Option::PaintStatusImage(Renderer& r) {
    if (m_selected) {
        if (m_hot && DrawImage(r, m_selectedHotImage)) return;
        if (DrawImage(r, m_selectedImage)) return;
    }
    Button::PaintStatusImage(r);
}

void Option::PaintText(Renderer& r) {
    if (m_selected && m_selectedTextColor) {
        std::string text = GetText();
        Rect rc = TextRect();
        if (!text.empty() && !rc.IsEmpty()) r.DrawText(rc, text, CurrentFont(), m_selectedTextColor, m_textStyle);
        return;
    }
    Button::PaintText(r);
}

}  // namespace ui
