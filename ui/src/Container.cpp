#include "ui/Container.h"

#include <algorithm>

#include "Internal.h"
#include "ui/PaintManager.h"

namespace ui {

Container::Container() = default;

Container::~Container() {
    // Children go first, while this container still exists for them.
    m_items.clear();
}

void* Container::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kContainer)) return this;
    return Control::GetInterface(name);
}

Control* Container::GetItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[index].get();
}

int Container::GetItemIndex(const Control* c) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == c) return static_cast<int>(i);
    return -1;
}

Control* Container::Add(std::unique_ptr<Control> c) { return AddAt(std::move(c), GetCount()); }

Control* Container::AddAt(std::unique_ptr<Control> c, int index) {
    if (!c) return nullptr;
    index = std::clamp(index, 0, GetCount());
    Control* raw = c.get();
    if (raw->IsFloat()) m_hasFloat = true;
    m_items.insert(m_items.begin() + index, std::move(c));
    raw->SetManager(m_manager, this, true);
    NeedUpdate();
    return raw;
}

std::unique_ptr<Control> Container::Detach(Control* c) {
    int i = GetItemIndex(c);
    if (i < 0) return nullptr;
    std::unique_ptr<Control> owned = std::move(m_items[i]);
    m_items.erase(m_items.begin() + i);
    owned->Visit([](Control* x) {
        x->Expire();
        return true;
    });
    if (m_manager) m_manager->ReapObjects(owned.get());
    owned->SetManager(nullptr, nullptr, false);
    NeedUpdate();
    return owned;
}

bool Container::Remove(Control* c) {
    int i = GetItemIndex(c);
    return i >= 0 && RemoveAt(i);
}

bool Container::RemoveAt(int index) {
    Control* c = GetItemAt(index);
    if (!c) return false;
    PaintManager* pm = m_manager;
    auto owned = Detach(c);
    if (pm) pm->DeferDelete(std::move(owned));
    return true;
}

void Container::RemoveAll() {
    auto items = std::move(m_items);
    m_items.clear();
    m_hasFloat = false;
    for (auto& c : items) {
        c->Visit([](Control* x) {
            x->Expire();
            return true;
        });
        if (m_manager) m_manager->ReapObjects(c.get());
        c->SetManager(nullptr, nullptr, false);
        if (m_manager) m_manager->DeferDelete(std::move(c));
    }
    m_scrollPos = {};
    NeedUpdate();
}

void Container::SetInset(const Rect& r) {
    m_inset = r;
    NeedUpdate();
}

void Container::SetChildPadding(int p) {
    m_childPadding = p;
    NeedUpdate();
}

void Container::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "inset") {
        RecordAttribute(name);
        SetInset(ParseRect(value).value_or(Rect{}));
    } else if (name == "childpadding") {
        RecordAttribute(name);
        SetChildPadding(ParseInt(value).value_or(0));
    } else if (name == "vscrollbar") {
        RecordAttribute(name);
        EnableScrollBar(ParseBool(value), m_hscroll);
    } else if (name == "hscrollbar") {
        RecordAttribute(name);
        EnableScrollBar(m_vscroll, ParseBool(value));
    } else if (name == "scrollstepsize") {
        RecordAttribute(name);
        m_scrollStep = std::max(1, ParseInt(value).value_or(30));
    } else if (name == "scrollbarwidth") {
        RecordAttribute(name);
        m_scrollBarWidth = std::max(0, ParseInt(value).value_or(8));
    } else if (name == "scrollthumbcolor") {
        RecordAttribute(name);
        m_scrollThumbColor = ParseColor(value).value_or(0);
    } else if (name == "scrolltrackcolor") {
        RecordAttribute(name);
        m_scrollTrackColor = ParseColor(value).value_or(0);
    } else if (name == "childalign") {
        RecordAttribute(name);
        m_childAlign = value == "center" ? kAlignCenter : value == "right" ? kAlignRight : kAlignLeft;
        NeedUpdate();
    } else if (name == "childvalign") {
        RecordAttribute(name);
        m_childVAlign = (value == "vcenter" || value == "center") ? kAlignVCenter
                        : value == "bottom"                      ? kAlignBottom
                                                                 : kAlignTop;
        NeedUpdate();
    } else {
        Control::SetAttribute(name, value);
    }
}

std::string Container::GetAttribute(std::string_view name) const {
    if (name == "inset") return FormatRect(m_inset);
    if (name == "childpadding") return std::to_string(m_childPadding);
    if (name == "vscrollbar") return m_vscroll ? "true" : "false";
    if (name == "hscrollbar") return m_hscroll ? "true" : "false";
    if (name == "scrollstepsize") return std::to_string(m_scrollStep);
    if (name == "scrollbarwidth") return std::to_string(GetScrollBarWidth());
    if (name == "childalign") return m_childAlign == kAlignCenter ? "center" : m_childAlign == kAlignRight ? "right" : "left";
    if (name == "childvalign")
        return m_childVAlign == kAlignVCenter ? "vcenter" : m_childVAlign == kAlignBottom ? "bottom" : "top";
    return Control::GetAttribute(name);
}

void Container::EnableScrollBar(bool vertical, bool horizontal) {
    m_vscroll = vertical;
    m_hscroll = horizontal;
    NeedUpdate();
}

void Container::SetScrollPos(Size pos) {
    pos.cx = std::clamp(pos.cx, 0, m_scrollRange.cx);
    pos.cy = std::clamp(pos.cy, 0, m_scrollRange.cy);
    if (pos == m_scrollPos) return;
    int dx = m_scrollPos.cx - pos.cx;
    int dy = m_scrollPos.cy - pos.cy;
    m_scrollPos = pos;
    // Scrolling moves what is laid out; no new layout is needed.
    for (auto& c : m_items)
        if (!c->IsFloat()) c->Move(dx, dy, false);
    Invalidate();
}

void Container::LineUp() { SetScrollPos({m_scrollPos.cx, m_scrollPos.cy - m_scrollStep}); }
void Container::LineDown() { SetScrollPos({m_scrollPos.cx, m_scrollPos.cy + m_scrollStep}); }
void Container::PageUp() { SetScrollPos({m_scrollPos.cx, m_scrollPos.cy - std::max(1, GetClientRect().Height())}); }
void Container::PageDown() { SetScrollPos({m_scrollPos.cx, m_scrollPos.cy + std::max(1, GetClientRect().Height())}); }

void Container::EnsureVisible(const Rect& r) {
    Rect client = GetClientRect();
    int dy = 0;
    if (r.top < client.top) dy = r.top - client.top;
    else if (r.bottom > client.bottom) dy = std::min(r.bottom - client.bottom, r.top - client.top);
    if (dy) SetScrollPos({m_scrollPos.cx, m_scrollPos.cy + dy});
}

bool Container::Visit(const std::function<bool(Control*)>& f) {
    if (!f(this)) return false;
    for (auto& c : m_items)
        if (!c->Visit(f)) return false;
    return true;
}

void Container::SetPosDeferred(const Rect& r) {
    Control::SetPos(r, false);
    m_deferred = true;
}

void Container::EnsureLayout() {
    if (m_deferred) SetPos(m_pos, false);
}

Control* Container::FindControlAt(Point pt) {
    if (!m_visible || !m_enabled || !m_pos.Contains(pt)) return nullptr;
    EnsureLayout();
    if (m_vscroll && m_scrollRange.cy > 0 && GetVScrollBarRect().Contains(pt)) return this;
    // Float items lie on top: search from the last item down.
    Rect client = GetClientRect();
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        Control* c = it->get();
        if (!c->IsFloat() && !client.Contains(pt)) continue;
        if (Control* hit = c->FindControlAt(pt)) return hit;
    }
    return m_mouseEnabled ? this : nullptr;
}

Rect Container::GetClientRect() const {
    Rect r{m_pos.left + m_inset.left, m_pos.top + m_inset.top, m_pos.right - m_inset.right,
           m_pos.bottom - m_inset.bottom};
    if (m_vscroll && m_scrollRange.cy > 0) r.right -= GetScrollBarWidth();
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

int Container::GetScrollBarWidth() const {
    if (m_scrollBarWidth >= 0) return m_scrollBarWidth;
    const ScrollBarSkin* skin = m_manager ? m_manager->GetVScrollBarSkin() : nullptr;
    return skin && skin->width > 0 ? skin->width : 8;
}

Rect Container::GetVScrollBarRect() const {
    return {m_pos.right - m_inset.right - GetScrollBarWidth(), m_pos.top + m_inset.top, m_pos.right - m_inset.right,
            m_pos.bottom - m_inset.bottom};
}

Rect Container::GetVScrollThumbRect() const {
    Rect bar = GetVScrollBarRect();
    long long total = GetClientRect().Height() + static_cast<long long>(m_scrollRange.cy);
    if (total <= 0 || bar.IsEmpty()) return {};
    int top = bar.top + static_cast<int>(m_scrollPos.cy * static_cast<long long>(bar.Height()) / total);
    int h = std::max(16, static_cast<int>(GetClientRect().Height() * static_cast<long long>(bar.Height()) / total));
    return {bar.left, top, bar.right, std::min(bar.bottom, top + h)};
}

void Container::SetPos(const Rect& r, bool repaint) {
    Control::SetPos(r, repaint);
    m_deferred = false;
    if (m_items.empty()) {
        m_scrollRange = {};
        m_scrollPos = {};
        return;
    }
    // Lay out with the scroll bar shown as before; switch once if the content
    // no longer (or now) overflows.
    for (int pass = 0; pass < 2; ++pass) {
        Rect client = GetClientRect();
        int extent = LayoutItems(client);
        bool hadBar = m_vscroll && m_scrollRange.cy > 0;
        Size oldPos = m_scrollPos;
        UpdateScrollRange(extent, client);
        bool hasBar = m_vscroll && m_scrollRange.cy > 0;
        if (hadBar == hasBar && oldPos == m_scrollPos) break;
    }
}

void Container::UpdateScrollRange(int extent, const Rect& client) {
    if (!m_vscroll) {
        m_scrollRange = {};
        m_scrollPos = {};
        return;
    }
    m_scrollRange.cy = std::max(0, extent - client.Height());
    m_scrollPos.cy = std::clamp(m_scrollPos.cy, 0, m_scrollRange.cy);
}

void Container::Move(int dx, int dy, bool repaint) {
    Control::Move(dx, dy, repaint);
    if (m_deferred) return;  // laid out when needed, at the new place
    for (auto& c : m_items) c->Move(dx, dy, false);
}

void Container::LayoutFloat(Control* c, const Rect& client) {
    const Rect& f = c->GetFloatPos();
    Rect r{m_pos.left + f.left, m_pos.top + f.top, m_pos.left + f.right, m_pos.top + f.bottom};
    c->SetPos(r, false);
}

int Container::LayoutItems(const Rect& client) {
    for (auto& c : m_items) {
        if (!c->IsOwnVisible()) continue;
        if (c->IsFloat()) {
            LayoutFloat(c.get(), client);
            continue;
        }
        const Rect& pad = c->GetPadding();
        Size sz = c->EstimateSize({client.Width(), client.Height()});
        Rect r{client.left + pad.left, client.top + pad.top, client.right - pad.right, client.bottom - pad.bottom};
        if (sz.cx > 0) r.right = std::min(r.right, r.left + sz.cx);
        if (sz.cy > 0) r.bottom = std::min(r.bottom, r.top + sz.cy);
        c->SetPos(r, false);
    }
    return client.Height();
}

std::pair<int, int> Container::ItemsInView(const Rect&) const { return {0, GetCount()}; }

void Container::DoEvent(Event& e) {
    if (e.type == EventType::MouseLeave && m_thumbHot) {
        m_thumbHot = false;
        Invalidate();
    }
    if (m_vscroll && m_scrollRange.cy > 0) {
        Rect bar = GetVScrollBarRect();
        switch (e.type) {
        case EventType::ScrollWheel:
            for (int n = std::max(1, std::abs(e.wheelDelta) / 120); n > 0; --n) e.wheelDelta > 0 ? LineUp() : LineDown();
            return;
        case EventType::ButtonDown:
            if (bar.Contains(e.pt)) {
                if (ScrollThumbAt(e.pt)) {
                    m_draggingThumb = true;
                    m_dragStartY = e.pt.y;
                    m_dragStartPos = m_scrollPos.cy;
                    Invalidate();
                } else {
                    // A click on the track pages towards it.
                    e.pt.y < GetVScrollThumbRect().top ? PageUp() : PageDown();
                }
                return;
            }
            break;
        case EventType::MouseMove:
            if (m_draggingThumb) {
                Rect client = GetClientRect();
                long long total = client.Height() + m_scrollRange.cy;
                int delta = static_cast<int>((e.pt.y - m_dragStartY) * total / std::max(1, bar.Height()));
                SetScrollPos({m_scrollPos.cx, m_dragStartPos + delta});
                return;
            }
            if (bool hot = bar.Contains(e.pt) && ScrollThumbAt(e.pt); hot != m_thumbHot) {
                m_thumbHot = hot;
                Invalidate();
            }
            break;
        case EventType::ButtonUp:
            if (m_draggingThumb) {
                m_draggingThumb = false;
                m_thumbHot = bar.Contains(e.pt) && ScrollThumbAt(e.pt);
                Invalidate();
                return;
            }
            break;
        default:
            break;
        }
    }
    Control::DoEvent(e);
}

void Container::PointerMovedIntoChild() {
    if (!m_thumbHot) return;
    m_thumbHot = false;
    Invalidate();
}

bool Container::ScrollThumbAt(Point p) const {
    Rect thumb = GetVScrollThumbRect();
    return p.y >= thumb.top && p.y < thumb.bottom;
}

// The skin's VScrollBar pictures when it has them (the thumb's per state),
// else the track and thumb colours.
void Container::PaintScrollBar(Renderer& r) {
    Rect bar = GetVScrollBarRect();
    Rect thumb = GetVScrollThumbRect();
    if (thumb.IsEmpty()) return;
    const ScrollBarSkin* skin = m_manager ? m_manager->GetVScrollBarSkin() : nullptr;
    if (!(skin && DrawImage(r, skin->track, bar)) && m_scrollTrackColor) r.FillRect(bar, m_scrollTrackColor);
    if (skin) {
        const ImageSpec& state = m_draggingThumb ? skin->thumbPushed : m_thumbHot ? skin->thumbHot : skin->thumbNormal;
        if (DrawImage(r, state, thumb) || DrawImage(r, skin->thumbNormal, thumb)) return;
    }
    if (!m_scrollThumbColor) return;
    Rect pill{thumb.left + 1, thumb.top, thumb.right - 1, thumb.bottom};
    int radius = std::max(1, pill.Width() / 2);
    r.FillRoundRect(pill, radius, radius, m_scrollThumbColor);
}

void Container::DoPaint(Renderer& r, const Rect& dirty) {
    if (!Overlaps(dirty, m_pos)) return;
    EnsureLayout();
    PaintBkColor(r);
    PaintBkImage(r);
    PaintStatusImage(r);
    PaintText(r);
    if (!m_items.empty()) {
        Rect client = GetClientRect();
        Rect clip = Intersect(dirty, client);
        if (!clip.IsEmpty()) {
            r.PushClip(clip);
            auto [first, last] = ItemsInView(clip);
            for (int i = first; i < last; ++i) {
                Control* c = m_items[i].get();
                if (c->IsFloat() || !c->IsOwnVisible()) continue;
                if (Overlaps(clip, c->GetPos())) c->DoPaint(r, clip);
            }
            r.PopClip();
        }
        if (m_hasFloat) {
            Rect fclip = Intersect(dirty, m_pos);
            r.PushClip(fclip);
            for (auto& c : m_items)
                if (c->IsFloat() && c->IsOwnVisible() && Overlaps(fclip, c->GetPos())) c->DoPaint(r, fclip);
            r.PopClip();
        }
        if (m_vscroll && m_scrollRange.cy > 0) PaintScrollBar(r);
    }
    PaintBorder(r);
}

void Container::SetManager(PaintManager* manager, Container* parent, bool init) {
    Control::SetManager(manager, parent, init);
    for (auto& c : m_items) c->SetManager(manager, this, init);
}

void Container::SetVisible(bool visible) { Control::SetVisible(visible); }

// --- vertical and horizontal stacking, one function for both directions

namespace {

struct Axis {
    bool vertical;
    int Main(Size s) const { return vertical ? s.cy : s.cx; }
    int Cross(Size s) const { return vertical ? s.cx : s.cy; }
    int MainStart(const Rect& r) const { return vertical ? r.top : r.left; }
    int CrossStart(const Rect& r) const { return vertical ? r.left : r.top; }
    int MainLen(const Rect& r) const { return vertical ? r.Height() : r.Width(); }
    int CrossLen(const Rect& r) const { return vertical ? r.Width() : r.Height(); }
    int PadMainBefore(const Rect& p) const { return vertical ? p.top : p.left; }
    int PadMainAfter(const Rect& p) const { return vertical ? p.bottom : p.right; }
    int PadCrossBefore(const Rect& p) const { return vertical ? p.left : p.top; }
    int PadCrossAfter(const Rect& p) const { return vertical ? p.right : p.bottom; }
    Rect Make(int main, int cross, int mainLen, int crossLen) const {
        return vertical ? Rect{cross, main, cross + crossLen, main + mainLen}
                        : Rect{main, cross, main + mainLen, cross + crossLen};
    }
};

}  // namespace

// Lays out the items of `items` along `axis` inside `client`, scrolled by
// `scroll` along it; returns the extent of the content. With `columns`, item i
// takes the main-axis range of column item i (a list row under its header);
// items beyond the columns keep their place in the stack.
static int Stack(std::vector<std::unique_ptr<Control>>& items, const Rect& client, Axis axis, int childPadding,
                 int scroll, int crossAlign, int mainAlign, Container* self, const Container* columns = nullptr) {
    const int columnCount = columns ? columns->GetCount() : 0;
    const int n = static_cast<int>(items.size());
    std::vector<Size> est(n);
    int fixedTotal = 0, autoCount = 0, shown = 0, autoMinTotal = 0;
    Size avail{client.Width(), client.Height()};
    for (int i = 0; i < n; ++i) {
        Control* c = items[i].get();
        if (!c->IsOwnVisible() || c->IsFloat()) continue;
        est[i] = c->EstimateSize(avail);
        const Rect& pad = c->GetPadding();
        fixedTotal += axis.PadMainBefore(pad) + axis.PadMainAfter(pad);
        int m = axis.Main(est[i]);
        int mn = axis.Main(c->GetMinSize()), mx = axis.Main(c->GetMaxSize());
        if (m == 0) {
            ++autoCount;
            autoMinTotal += mn;
        } else {
            fixedTotal += std::clamp(m, mn, std::max(mn, mx));
        }
        ++shown;
    }
    if (shown > 1) fixedTotal += childPadding * (shown - 1);
    int remaining = axis.MainLen(client) - fixedTotal;
    int perAuto = autoCount ? std::max(0, remaining) / autoCount : 0;
    int contentLen = fixedTotal + (autoCount ? std::max(remaining, autoMinTotal) : 0);
    int pos = axis.MainStart(client) - scroll;
    if (!autoCount && remaining > 0) {
        if (mainAlign == kAlignCenter || mainAlign == kAlignVCenter) pos += remaining / 2;
        else if (mainAlign == kAlignRight || mainAlign == kAlignBottom) pos += remaining;
    }
    const bool scrolls = self->HasVScrollBar();
    int autoLeft = autoCount;
    int autoSpace = std::max(0, remaining);
    bool first = true;
    for (int i = 0; i < n; ++i) {
        Control* c = items[i].get();
        if (c->IsFloat()) {
            if (c->IsOwnVisible()) {
                const Rect& f = c->GetFloatPos();
                const Rect& p = self->GetPos();
                c->SetPos({p.left + f.left, p.top + f.top, p.left + f.right, p.top + f.bottom}, false);
            }
            continue;
        }
        if (!c->IsOwnVisible()) {
            // Hidden items keep the order of positions that painting searches.
            Rect empty = axis.Make(pos, axis.CrossStart(client), 0, 0);
            c->Control::SetPos(empty, false);
            continue;
        }
        if (!first) pos += childPadding;
        first = false;
        const Rect& pad = c->GetPadding();
        int mn = axis.Main(c->GetMinSize()), mx = axis.Main(c->GetMaxSize());
        int m = axis.Main(est[i]);
        if (m == 0) {
            // The last auto item takes the rounding remainder.
            m = autoLeft == 1 ? autoSpace : perAuto;
            autoSpace -= m;
            --autoLeft;
        }
        m = std::clamp(m, mn, std::max(mn, mx));
        int crossAvail = axis.CrossLen(client) - axis.PadCrossBefore(pad) - axis.PadCrossAfter(pad);
        int cr = axis.Cross(est[i]);
        int cmn = axis.Cross(c->GetMinSize()), cmx = axis.Cross(c->GetMaxSize());
        if (cr == 0) cr = crossAvail;
        cr = std::clamp(cr, cmn, std::max(cmn, cmx));
        int crossPos = axis.CrossStart(client) + axis.PadCrossBefore(pad);
        if (cr < crossAvail) {
            if (crossAlign == kAlignCenter || crossAlign == kAlignVCenter) crossPos += (crossAvail - cr) / 2;
            else if (crossAlign == kAlignRight || crossAlign == kAlignBottom) crossPos += crossAvail - cr;
        }
        pos += axis.PadMainBefore(pad);
        Rect placed = axis.Make(pos, crossPos, m, cr);
        if (i < columnCount) {
            const Rect& col = columns->GetItemAt(i)->GetPos();
            placed = axis.Make(axis.MainStart(col), crossPos, axis.MainLen(col), cr);
        }
        // In a scrolling list only what is in view is laid out inside; the
        // rest is placed and laid out when it scrolls in.
        auto* box = scrolls ? dynamic_cast<Container*>(c) : nullptr;
        if (box && !Overlaps(placed, client)) box->SetPosDeferred(placed);
        else c->SetPos(placed, false);
        pos += m + axis.PadMainAfter(pad);
    }
    return contentLen;
}

// First and last+1 item overlapping `r` along the axis, for items in order.
static std::pair<int, int> Search(const std::vector<std::unique_ptr<Control>>& items, const Rect& r, bool vertical) {
    auto end = [&](const Control* c) { return vertical ? c->GetPos().bottom : c->GetPos().right; };
    auto start = [&](const Control* c) { return vertical ? c->GetPos().top : c->GetPos().left; };
    int lo = vertical ? r.top : r.left, hi = vertical ? r.bottom : r.right;
    auto first = std::partition_point(items.begin(), items.end(), [&](const auto& c) { return end(c.get()) <= lo; });
    auto last = std::partition_point(first, items.end(), [&](const auto& c) { return start(c.get()) < hi; });
    return {static_cast<int>(first - items.begin()), static_cast<int>(last - items.begin())};
}

void* VerticalLayout::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kVerticalLayout)) return this;
    return Container::GetInterface(name);
}

int VerticalLayout::LayoutItems(const Rect& client) {
    return Stack(m_items, client, Axis{true}, m_childPadding, m_scrollPos.cy, m_childAlign, m_childVAlign, this);
}

std::pair<int, int> VerticalLayout::ItemsInView(const Rect& r) const {
    if (m_hasFloat) return {0, GetCount()};
    return Search(m_items, r, true);
}

void* HorizontalLayout::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kHorizontalLayout)) return this;
    return Container::GetInterface(name);
}

int HorizontalLayout::LayoutItems(const Rect& client) {
    Stack(m_items, client, Axis{false}, m_childPadding, 0, m_childVAlign, m_childAlign, this, ColumnSource());
    return client.Height();
}

std::pair<int, int> HorizontalLayout::ItemsInView(const Rect& r) const {
    if (m_hasFloat) return {0, GetCount()};
    return Search(m_items, r, false);
}

// --- tab layout

void* TabLayout::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kTabLayout)) return this;
    return Container::GetInterface(name);
}

Control* TabLayout::Add(std::unique_ptr<Control> c) { return AddAt(std::move(c), GetCount()); }

Control* TabLayout::AddAt(std::unique_ptr<Control> c, int index) {
    if (!c) return nullptr;
    index = std::clamp(index, 0, GetCount());
    bool show = false;
    if (m_curSel < 0 && index == m_initialSel) show = true;
    else if (m_curSel >= index) ++m_curSel;
    c->SetVisible(show);
    Control* raw = Container::AddAt(std::move(c), index);
    if (show) m_curSel = index;
    return raw;
}

bool TabLayout::Remove(Control* c) {
    int i = GetItemIndex(c);
    if (i < 0) return false;
    Container::RemoveAt(i);
    if (i == m_curSel) {
        m_curSel = -1;
        if (GetCount() > 0) {
            m_curSel = std::min(i, GetCount() - 1);
            GetItemAt(m_curSel)->SetVisible(true);
        }
    } else if (i < m_curSel) {
        --m_curSel;
    }
    return true;
}

void TabLayout::RemoveAll() {
    Container::RemoveAll();
    m_curSel = -1;
}

bool TabLayout::SelectItem(int index) {
    if (index < 0 || index >= GetCount() || index == m_curSel) return false;
    int old = m_curSel;
    m_curSel = index;
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == index);
    NeedUpdate();
    if (m_manager) m_manager->SendNotify(this, notify::kTabSelect, index, old);
    return true;
}

bool TabLayout::SelectItem(Control* page) { return SelectItem(GetItemIndex(page)); }

void TabLayout::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "selectedid") {
        RecordAttribute(name);
        int v = ParseInt(value).value_or(0);
        m_initialSel = v;
        if (GetCount() > 0 && v >= 0 && v < GetCount()) {
            m_curSel = v;
            for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == v);
        }
        return;
    }
    Container::SetAttribute(name, value);
}

std::string TabLayout::GetAttribute(std::string_view name) const {
    if (name == "selectedid") return std::to_string(m_curSel);
    return Container::GetAttribute(name);
}

int TabLayout::LayoutItems(const Rect& client) {
    for (auto& c : m_items) {
        if (!c->IsOwnVisible()) continue;
        const Rect& pad = c->GetPadding();
        Rect r{client.left + pad.left, client.top + pad.top, client.right - pad.right, client.bottom - pad.bottom};
        Size sz = c->EstimateSize({client.Width(), client.Height()});
        if (sz.cx > 0) r.right = std::min(r.right, r.left + sz.cx);
        if (sz.cy > 0) r.bottom = std::min(r.bottom, r.top + sz.cy);
        c->SetPos(r, false);
    }
    return client.Height();
}

}  // namespace ui
