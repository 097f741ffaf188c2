#include <algorithm>

#include "DropDownPlacement.h"
#include "Internal.h"
#include "ui/List.h"
#include "ui/PaintManager.h"
#include "ui/Window.h"

namespace ui {

// The drop-down list of a combo: a popup window listing the combo's item
// texts; a click selects and closes.
class ComboWnd : public Window, public ListOwner {
public:
    explicit ComboWnd(Combo* owner) : m_combo(owner->GetRef()), m_owner(owner), m_style(owner->GetItemStyle()) {}
    std::string GetWindowClassName() const override { return "ComboWnd"; }
    std::string GetSkinFile() override { return {}; }
    const ListItemStyle& GetItemStyle() const override { return m_style; }
    int GetCurSel() const override { return m_cur; }
    bool SelectItem(int index, bool notify) override {
        // The choice is made; the combo notifies, the list closes.
        if (Combo* c = Owner()) c->SelectItem(index, true);
        Close(kIdOk);
        return true;
    }
    Combo* Owner() const { return static_cast<Combo*>(m_combo.Get()); }
    void Detach() { m_combo = ControlRef(); }
    void OnFinalMessage() override {
        if (Combo* c = Owner()) c->m_dropWnd = nullptr;
        delete this;
    }

protected:
    std::unique_ptr<Control> CreateRoot() override {
        // The list scrolls with the owner window's scroll bar look.
        if (PaintManager* pm = m_owner->GetManager())
            if (const std::string* bar = pm->GetDefaultAttributeList("VScrollBar"))
                m_pm.AddDefaultAttributeList("VScrollBar", *bar);
        auto layout = std::make_unique<VerticalLayout>();
        layout->SetAttribute("vscrollbar", "true");
        layout->SetBkColor(0xFFFFFFFF);
        layout->SetAttribute("bordercolor", "#FFC6C6C6");
        layout->SetAttribute("bordersize", "1");
        layout->SetAttribute("inset", "1,1,1,1");
        m_cur = m_owner->GetCurSel();
        for (int i = 0; i < m_owner->GetCount(); ++i) {
            auto item = std::make_unique<ListLabelElement>();
            item->SetText(m_owner->GetItemAt(i)->GetText());
            item->SetAttribute("height", "24");
            item->SetAttribute("textpadding", FormatRect(m_owner->m_itemTextPadding));
            if (m_style.font >= 0) item->SetAttribute("font", std::to_string(m_style.font));
            item->SetOwner(this);
            item->SetIndex(i);
            if (i == m_cur) item->SetSelectedState(true);
            layout->Add(std::move(item));
        }
        return layout;
    }
    bool ResponseDefaultKeyEvent(Key k, unsigned modifiers) override {
        auto* layout = dynamic_cast<Container*>(m_pm.GetRoot());
        int count = layout ? layout->GetCount() : 0;
        switch (k) {
        case Key::Escape:
            Close(kIdCancel);
            return true;
        case Key::Up:
        case Key::Down:
            // The arrows move the highlight; Enter takes it.
            if (count == 0) return true;
            if (auto* item = static_cast<ListItem*>(layout->GetItemAt(std::max(0, m_cur))->GetInterface(iface::kListItem)))
                item->SetSelectedState(false);
            m_cur = std::clamp(m_cur + (k == Key::Up ? -1 : 1), 0, count - 1);
            if (auto* item = static_cast<ListItem*>(layout->GetItemAt(m_cur)->GetInterface(iface::kListItem)))
                item->SetSelectedState(true);
            layout->EnsureVisible(layout->GetItemAt(m_cur)->GetPos());
            return true;
        case Key::Enter:
            if (m_cur >= 0) SelectItem(m_cur, true);
            else Close(kIdCancel);
            return true;
        default:
            return Window::ResponseDefaultKeyEvent(k, modifiers);
        }
    }
    void OnDeactivate() override { Close(kIdCancel); }

private:
    ControlRef m_combo;
    Combo* m_owner;  // valid during CreateRoot only
    ListItemStyle m_style;  // a copy: the combo may go while the list is open
    int m_cur = -1;
};

Combo::Combo() { m_textStyle = kAlignLeft | kAlignVCenter | kSingleLine | kEndEllipsis; }

Combo::~Combo() {
    if (m_dropWnd) {
        m_dropWnd->Detach();
        m_dropWnd->Close(kIdCancel);
    }
}

void* Combo::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kCombo)) return this;
    return Container::GetInterface(name);
}

Control* Combo::Add(std::unique_ptr<Control> c) { return AddAt(std::move(c), GetCount()); }

Control* Combo::AddAt(std::unique_ptr<Control> c, int index) {
    if (!c) return nullptr;
    auto* item = static_cast<ListItem*>(c->GetInterface(iface::kListItem));
    bool selected = item && item->IsSelected();
    if (item) item->SetOwner(this);
    index = std::clamp(index, 0, GetCount());
    Control* raw = Container::AddAt(std::move(c), index);
    if (m_curSel >= index) ++m_curSel;
    Renumber();
    if (selected) SelectItem(index, false);
    return raw;
}

bool Combo::Remove(Control* c) {
    int index = GetItemIndex(c);
    if (index < 0) return false;
    Container::RemoveAt(index);
    if (index == m_curSel) m_curSel = -1;
    else if (index < m_curSel) --m_curSel;
    Renumber();
    Invalidate();
    return true;
}

void Combo::RemoveAll() {
    Container::RemoveAll();
    m_curSel = -1;
    Invalidate();
}

void Combo::Renumber() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = static_cast<ListItem*>(GetItemAt(i)->GetInterface(iface::kListItem))) item->SetIndex(i);
}

bool Combo::SelectItem(int index, bool notify) {
    if (index < -1 || index >= GetCount()) return false;
    if (index == m_curSel) return true;
    int old = m_curSel;
    if (Control* prev = GetItemAt(old))
        if (auto* item = static_cast<ListItem*>(prev->GetInterface(iface::kListItem))) item->SetSelectedState(false);
    m_curSel = index;
    if (Control* now = GetItemAt(index))
        if (auto* item = static_cast<ListItem*>(now->GetInterface(iface::kListItem))) item->SetSelectedState(true);
    Invalidate();
    if (notify && m_manager) m_manager->SendNotify(this, notify::kItemSelect, index, old);
    return true;
}

std::string Combo::GetText() const {
    Control* c = GetItemAt(m_curSel);
    return c ? c->GetText() : std::string();
}

bool Combo::ShowDropDown() {
    if (m_dropWnd || !m_manager || !m_manager->GetWindow() || !m_manager->GetNativeWindow()) return false;
    Window* owner = m_manager->GetWindow();
    Rect g = m_manager->GetNativeWindow()->GetGeometry();
    int height = m_dropBoxSize.cy > 0 ? std::min(m_dropBoxSize.cy, GetCount() * 24 + 2) : GetCount() * 24 + 2;
    int width = m_dropBoxSize.cx > 0 ? m_dropBoxSize.cx : m_pos.Width();
    const Rect anchor{g.left + m_pos.left, g.top + m_pos.top, g.left + m_pos.right, g.top + m_pos.bottom};
    const Rect r = DropDownRect(anchor, {width, height}, Host::Current().WorkArea());
    auto* wnd = new ComboWnd(this);
    m_dropWnd = wnd;
    if (!wnd->Create(owner, "", kStylePopup | kStyleVisible, kExStyleToolWindow, r)) {
        m_dropWnd = nullptr;
        delete wnd;
        return false;
    }
    if (m_manager) m_manager->SendNotify(this, notify::kDropDown);
    return true;
}

void Combo::CloseDropDown() {
    if (m_dropWnd) m_dropWnd->Close(kIdCancel);
}

bool Combo::IsDroppedDown() const { return m_dropWnd != nullptr; }

bool Combo::Activate() {
    if (!Control::Activate()) return false;
    if (m_dropWnd) CloseDropDown();
    else ShowDropDown();
    return true;
}

void Combo::DoEvent(Event& e) {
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
        if (IsEffectivelyEnabled()) Activate();
        return;
    case EventType::ButtonUp:
    case EventType::MouseMove:
    case EventType::DblClick:
        return;
    case EventType::ScrollWheel:
        if (IsEffectivelyEnabled() && m_focused && GetCount() > 0)
            SelectItem(std::clamp(m_curSel + (e.wheelDelta > 0 ? -1 : 1), 0, GetCount() - 1));
        return;
    case EventType::KeyDown:
        if (GetCount() > 0) {
            switch (e.key) {
            case Key::Up: SelectItem(std::max(0, m_curSel - 1)); e.handled = true; return;
            case Key::Down: SelectItem(std::min(GetCount() - 1, m_curSel + 1)); e.handled = true; return;
            case Key::Home: SelectItem(0); e.handled = true; return;
            case Key::End: SelectItem(GetCount() - 1); e.handled = true; return;
            case Key::F4:
            case Key::Space: Activate(); e.handled = true; return;
            default: break;
            }
        }
        break;
    default:
        break;
    }
    Control::DoEvent(e);
}

Control* Combo::FindControlAt(Point pt) { return Control::FindControlAt(pt); }

void Combo::DoPaint(Renderer& r, const Rect& dirty) { Control::DoPaint(r, dirty); }

void Combo::PaintStatusImage(Renderer& r) {
    bool drawn = false;
    if (!IsEffectivelyEnabled()) drawn = DrawImage(r, m_disabledImage);
    else if (m_dropWnd) drawn = DrawImage(r, m_pushedImage);
    else if (m_hot) drawn = DrawImage(r, m_hotImage);
    if (!drawn) drawn = DrawImage(r, m_normalImage);
    if (!drawn) {
        // No skin image: a plain frame with a small arrow.
        if (!m_borderSize) r.DrawRect(m_pos, 1, m_hot ? 0xFF347AEAu : 0xFFC6C6C6u);
        int cx = m_pos.right - 10, cy = (m_pos.top + m_pos.bottom) / 2;
        for (int i = 0; i < 4; ++i) r.DrawLine({cx - 4 + i, cy - 2 + i}, {cx + 4 - i, cy - 2 + i}, 1, 0xFF666666u);
    }
}

void Combo::PaintText(Renderer& r) {
    std::string text = GetText();
    if (text.empty()) return;
    Rect rc{m_pos.left + m_textPaddingCombo.left, m_pos.top + m_textPaddingCombo.top,
            m_pos.right - m_textPaddingCombo.right, m_pos.bottom - m_textPaddingCombo.bottom};
    r.DrawText(rc, text, CurrentFont(), CurrentTextColor(), m_textStyle);
}

void Combo::SetAttribute(std::string_view name, std::string_view value) {
    auto col = [&](Color& c) {
        RecordAttribute(name);
        c = ParseColor(value).value_or(0);
    };
    if (name == "dropboxsize") RecordAttribute(name), m_dropBoxSize = ParseSize(value).value_or(Size{0, 150});
    else if (name == "textpadding") RecordAttribute(name), m_textPaddingCombo = ParseRect(value).value_or(Rect{});
    else if (name == "normalimage") RecordAttribute(name), m_normalImage.Set(value);
    else if (name == "hotimage") RecordAttribute(name), m_hotImage.Set(value);
    else if (name == "pushedimage") RecordAttribute(name), m_pushedImage.Set(value);
    else if (name == "disabledimage") RecordAttribute(name), m_disabledImage.Set(value);
    else if (name == "itemfont") RecordAttribute(name), m_style.font = ParseInt(value).value_or(-1);
    else if (name == "itemtextcolor") col(m_style.textColor);
    else if (name == "itemhottextcolor") col(m_style.hotTextColor);
    else if (name == "itemselectedtextcolor") col(m_style.selectedTextColor);
    else if (name == "itemhotbkcolor") col(m_style.hotBkColor);
    else if (name == "itemselectedbkcolor") col(m_style.selectedBkColor);
    else if (name == "cursel") RecordAttribute(name), SelectItem(ParseInt(value).value_or(-1), false);
    else if (name == "itemtextpadding") RecordAttribute(name), m_itemTextPadding = ParseRect(value).value_or(Rect{6, 0, 6, 0});
    else Container::SetAttribute(name, value);
}

std::string Combo::GetAttribute(std::string_view name) const {
    auto col = [](Color c) { return c ? FormatColor(c) : std::string(); };
    if (name == "dropboxsize") return FormatSize(m_dropBoxSize);
    if (name == "textpadding") return FormatRect(m_textPaddingCombo);
    if (name == "normalimage") return m_normalImage.text;
    if (name == "hotimage") return m_hotImage.text;
    if (name == "pushedimage") return m_pushedImage.text;
    if (name == "disabledimage") return m_disabledImage.text;
    if (name == "itemfont") return std::to_string(m_style.font);
    if (name == "itemtextcolor") return col(m_style.textColor);
    if (name == "itemhottextcolor") return col(m_style.hotTextColor);
    if (name == "itemselectedtextcolor") return col(m_style.selectedTextColor);
    if (name == "itemhotbkcolor") return col(m_style.hotBkColor);
    if (name == "itemselectedbkcolor") return col(m_style.selectedBkColor);
    if (name == "cursel") return std::to_string(m_curSel);
    if (name == "itemtextpadding") return FormatRect(m_itemTextPadding);
    return Container::GetAttribute(name);
}

}  // namespace ui
