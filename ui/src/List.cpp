#include "ui/List.h"

#include <algorithm>

#include "Internal.h"
#include "ui/PaintManager.h"

namespace ui {

void* ListHeaderItem::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kListHeaderItem)) return this;
    return Label::GetInterface(name);
}

void* ListHeader::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kListHeader)) return this;
    return HorizontalLayout::GetInterface(name);
}

void ListHeader::SetReservedRight(int cx) { m_reservedRight = std::max(0, cx); }

int ListHeader::LayoutItems(const Rect& client) {
    Rect columns = client;
    columns.right = std::max(columns.left, columns.right - m_reservedRight);
    return HorizontalLayout::LayoutItems(columns);
}

// --- rows

void* ListContainerElement::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kListContainerElement)) return this;
    if (InterfaceIs(name, iface::kListItem)) return static_cast<ListItem*>(this);
    return HorizontalLayout::GetInterface(name);
}

namespace {
// The mouse and key behaviour rows of lists and combos share.
bool RowEvent(Control& row, ListItem& item, Event& e, PaintManager* pm) {
    switch (e.type) {
    case EventType::MouseEnter:
        item.SetSelectedState(item.IsSelected());  // repaint only
        return true;
    case EventType::ButtonDown:
    case EventType::RightButtonDown:
        if (!row.IsEffectivelyEnabled()) return true;
        if (item.GetOwner()) item.GetOwner()->SelectItem(item.GetIndex(), true);
        if (pm) pm->SendNotify(&row, notify::kItemClick);
        return true;
    case EventType::DblClick:
        if (row.IsEffectivelyEnabled() && pm) pm->SendNotify(&row, notify::kItemActivate);
        return true;
    case EventType::ButtonUp:
    case EventType::MouseMove:
        return true;
    default:
        return false;
    }
}
}  // namespace

void ListContainerElement::DoEvent(Event& e) {
    if (e.type == EventType::MouseEnter) m_hot = true;
    if (e.type == EventType::MouseLeave) {
        m_hot = false;
        Invalidate();
        return;
    }
    if (RowEvent(*this, *this, e, m_manager)) return;
    HorizontalLayout::DoEvent(e);
}

const Container* ListContainerElement::ColumnSource() const {
    return m_owner ? m_owner->GetColumnHeader() : nullptr;
}

std::pair<int, int> ListContainerElement::ItemsInView(const Rect& r) const {
    // Cells beyond the columns may overlap them: positions are not in order.
    if (ColumnSource()) return {0, GetCount()};
    return HorizontalLayout::ItemsInView(r);
}

void ListContainerElement::SetSelectedState(bool s) {
    m_selected = s;
    Invalidate();
}

void ListContainerElement::PaintBkColor(Renderer& r) {
    const ListItemStyle* st = m_owner ? &m_owner->GetItemStyle() : nullptr;
    if (st && m_selected && st->selectedBkColor) return r.FillRect(m_pos, st->selectedBkColor);
    if (st && m_hot && st->hotBkColor) return r.FillRect(m_pos, st->hotBkColor);
    HorizontalLayout::PaintBkColor(r);
}

void ListContainerElement::PaintBorder(Renderer& r) {
    HorizontalLayout::PaintBorder(r);
    const ListItemStyle* st = m_owner ? &m_owner->GetItemStyle() : nullptr;
    if (st && st->showRowLine && st->lineColor)
        r.FillRect({m_pos.left, m_pos.bottom - 1, m_pos.right, m_pos.bottom}, st->lineColor);
}

void* ListLabelElement::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kListLabelElement)) return this;
    if (InterfaceIs(name, iface::kListItem)) return static_cast<ListItem*>(this);
    return Label::GetInterface(name);
}

void ListLabelElement::DoEvent(Event& e) {
    if (e.type == EventType::MouseEnter) m_hot = true;
    if (e.type == EventType::MouseLeave) {
        m_hot = false;
        Invalidate();
        return;
    }
    if (RowEvent(*this, *this, e, m_manager)) return;
    Label::DoEvent(e);
}

void ListLabelElement::SetSelectedState(bool s) {
    m_selected = s;
    Invalidate();
}

void ListLabelElement::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "selected") {
        RecordAttribute(name);
        m_selected = ParseBool(value);
        return;
    }
    Label::SetAttribute(name, value);
}

std::string ListLabelElement::GetAttribute(std::string_view name) const {
    if (name == "selected") return m_selected ? "true" : "false";
    return Label::GetAttribute(name);
}

void ListLabelElement::PaintBkColor(Renderer& r) {
    const ListItemStyle* st = m_owner ? &m_owner->GetItemStyle() : nullptr;
    if (st && m_selected && st->selectedBkColor) return r.FillRect(m_pos, st->selectedBkColor);
    if (st && m_hot && st->hotBkColor) return r.FillRect(m_pos, st->hotBkColor);
    Label::PaintBkColor(r);
}

void ListLabelElement::PaintText(Renderer& r) {
    const ListItemStyle* st = m_owner ? &m_owner->GetItemStyle() : nullptr;
    std::string text = GetText();
    Rect rc = TextRect();
    if (text.empty() || rc.IsEmpty()) return;
    Color c = CurrentTextColor();
    FontSpec font = CurrentFont();
    if (st) {
        if (st->textColor && !m_textColor) c = st->textColor;
        if (m_selected && st->selectedTextColor) c = st->selectedTextColor;
        else if (m_hot && st->hotTextColor) c = st->hotTextColor;
        if (st->font >= 0 && m_font < 0 && m_manager) font = m_manager->GetFont(st->font);
    }
    r.DrawText(rc, text, font, c, m_textStyle);
}

// --- the list

namespace {
// The list's scrolling body; wheel and key events of rows arrive here.
class ListBody : public VerticalLayout {
public:
    std::string_view GetClass() const override { return "ListBodyUI"; }
};
}  // namespace

List::List() {
    auto body = std::make_unique<ListBody>();
    m_body = body.get();
    m_body->SetAttribute("scrollstepsize", "30");
    Container::AddAt(std::move(body), 0);
}

void* List::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kList)) return this;
    return VerticalLayout::GetInterface(name);
}

int List::GetCount() const { return m_body->GetCount(); }

Control* List::GetItemAt(int index) const { return m_body->GetItemAt(index); }

Control* List::Add(std::unique_ptr<Control> c) { return AddAt(std::move(c), GetCount()); }

Control* List::AddAt(std::unique_ptr<Control> c, int index) {
    if (!c) return nullptr;
    if (auto* header = dynamic_cast<ListHeader*>(c.get())) {
        if (m_header) Container::Remove(m_header);
        m_header = header;
        if (m_headerHidden) header->SetVisible(false);
        return Container::AddAt(std::move(c), 0);
    }
    index = std::clamp(index, 0, GetCount());
    if (auto* item = static_cast<ListItem*>(c->GetInterface(iface::kListItem))) item->SetOwner(this);
    Control* raw = m_body->AddAt(std::move(c), index);
    if (m_curSel >= index) ++m_curSel;
    Renumber(index);
    return raw;
}

bool List::Remove(Control* c) {
    if (c && c == m_header) {
        m_header = nullptr;
        return Container::Remove(c);
    }
    int index = m_body->GetItemIndex(c);
    return index >= 0 && RemoveAt(index);
}

bool List::RemoveAt(int index) {
    if (!m_body->RemoveAt(index)) return false;
    if (index == m_curSel) m_curSel = -1;
    else if (index < m_curSel) --m_curSel;
    Renumber(index);
    return true;
}

void List::RemoveAll() {
    m_body->RemoveAll();
    m_curSel = -1;
}

std::unique_ptr<Control> List::Detach(Control* c) {
    int index = m_body->GetItemIndex(c);
    if (index < 0) return nullptr;
    auto owned = m_body->Detach(c);
    if (index == m_curSel) m_curSel = -1;
    else if (index < m_curSel) --m_curSel;
    if (auto* item = static_cast<ListItem*>(owned->GetInterface(iface::kListItem))) item->SetOwner(nullptr);
    Renumber(index);
    return owned;
}

void List::Renumber(int from) {
    for (int i = std::max(0, from); i < GetCount(); ++i)
        if (auto* item = static_cast<ListItem*>(GetItemAt(i)->GetInterface(iface::kListItem))) item->SetIndex(i);
}

bool List::SelectItem(int index, bool notify) {
    if (index < -1 || index >= GetCount()) return false;
    if (index == m_curSel) return true;
    int old = m_curSel;
    if (Control* prev = GetItemAt(old))
        if (auto* item = static_cast<ListItem*>(prev->GetInterface(iface::kListItem))) item->SetSelectedState(false);
    m_curSel = index;
    if (Control* now = GetItemAt(index)) {
        if (auto* item = static_cast<ListItem*>(now->GetInterface(iface::kListItem))) item->SetSelectedState(true);
        EnsureVisible(index);
    }
    if (notify && m_manager) m_manager->SendNotify(this, notify::kItemSelect, index, old);
    return true;
}

const Container* List::GetColumnHeader() const {
    if (!m_header || !m_header->IsOwnVisible() || m_header->GetCount() == 0) return nullptr;
    return m_header;
}

int List::LayoutItems(const Rect& client) {
    int extent = VerticalLayout::LayoutItems(client);
    // The body's scroll bar takes room from the rows; the columns give it up
    // too, and the rows follow them (once, when the bar comes or goes).
    if (m_header) {
        bool bar = m_body->HasVScrollBar() && m_body->GetScrollRange().cy > 0;
        int reserve = bar ? m_body->GetVScrollBarRect().Width() : 0;
        if (reserve != m_header->GetReservedRight()) {
            m_header->SetReservedRight(reserve);
            extent = VerticalLayout::LayoutItems(client);
        }
    }
    return extent;
}

void List::EnsureVisible(int index) {
    if (m_manager) m_manager->LayoutIfNeeded();
    if (Control* row = GetItemAt(index)) m_body->EnsureVisible(row->GetPos());
}

Size List::GetScrollPos() const { return m_body->GetScrollPos(); }

void List::SetScrollPos(Size pos) { m_body->SetScrollPos(pos); }

Size List::GetScrollRange() const { return m_body->GetScrollRange(); }

void List::DoEvent(Event& e) {
    if (e.type == EventType::KeyDown && GetCount() > 0) {
        int cur = m_curSel;
        int page = 1;
        if (Control* first = GetItemAt(0); first && first->GetPos().Height() > 0)
            page = std::max(1, m_body->GetClientRect().Height() / first->GetPos().Height());
        int next = cur;
        switch (e.key) {
        case Key::Up: next = std::max(0, cur - 1); break;
        case Key::Down: next = std::min(GetCount() - 1, cur + 1); break;
        case Key::Home: next = 0; break;
        case Key::End: next = GetCount() - 1; break;
        case Key::PageUp: next = std::max(0, cur - page); break;
        case Key::PageDown: next = std::min(GetCount() - 1, cur + page); break;
        default: break;
        }
        if (next != cur || e.key == Key::Up || e.key == Key::Down) {
            e.handled = true;
            SelectItem(next);
            return;
        }
    }
    VerticalLayout::DoEvent(e);
}

void List::SetAttribute(std::string_view name, std::string_view value) {
    auto col = [&](Color& c) {
        RecordAttribute(name);
        c = ParseColor(value).value_or(0);
        Invalidate();
    };
    if (name == "itemhotbkcolor") col(m_style.hotBkColor);
    else if (name == "itemselectedbkcolor") col(m_style.selectedBkColor);
    else if (name == "itemlinecolor") col(m_style.lineColor);
    else if (name == "itemtextcolor") col(m_style.textColor);
    else if (name == "itemhottextcolor") col(m_style.hotTextColor);
    else if (name == "itemselectedtextcolor") col(m_style.selectedTextColor);
    else if (name == "itemshowrowline") RecordAttribute(name), m_style.showRowLine = ParseBool(value), Invalidate();
    else if (name == "itemfont") RecordAttribute(name), m_style.font = ParseInt(value).value_or(-1);
    else if (name == "vscrollbar" || name == "scrollstepsize" || name == "scrollbarwidth" ||
             name == "scrollthumbcolor" || name == "scrolltrackcolor") {
        RecordAttribute(name);
        m_body->SetAttribute(name, value);
    } else if (name == "header") {
        RecordAttribute(name);
        m_headerHidden = value == "hidden";
        if (m_header) m_header->SetVisible(!m_headerHidden);
    } else VerticalLayout::SetAttribute(name, value);
}

std::string List::GetAttribute(std::string_view name) const {
    auto col = [](Color c) { return c ? FormatColor(c) : std::string(); };
    if (name == "itemhotbkcolor") return col(m_style.hotBkColor);
    if (name == "itemselectedbkcolor") return col(m_style.selectedBkColor);
    if (name == "itemlinecolor") return col(m_style.lineColor);
    if (name == "itemtextcolor") return col(m_style.textColor);
    if (name == "itemhottextcolor") return col(m_style.hotTextColor);
    if (name == "itemselectedtextcolor") return col(m_style.selectedTextColor);
    if (name == "itemshowrowline") return m_style.showRowLine ? "true" : "false";
    if (name == "itemfont") return std::to_string(m_style.font);
    if (name == "header") return m_headerHidden ? "hidden" : "";
    if (name == "vscrollbar" || name == "scrollstepsize" || name == "scrollbarwidth") return m_body->GetAttribute(name);
    return VerticalLayout::GetAttribute(name);
}

}  // namespace ui
