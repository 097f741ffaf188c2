#include "ui/PaintManager.h"

#include <algorithm>

#include "Internal.h"
#include "ui/Container.h"
#include "ui/Button.h"
#include "ui/SkinArchive.h"
#include "ui/SkinImages.h"

namespace ui {

PaintManager::PaintManager() : m_life(std::make_shared<char>()) {}

PaintManager::~PaintManager() {
    KillAllTimers();
    m_life.reset();
    m_deferred.clear();
    m_hot = m_pushed = m_focus = m_capture = nullptr;
    m_root.reset();
}

void PaintManager::AttachRoot(std::unique_ptr<Control> root) {
    if (m_root) {
        ReapObjects(m_root.get());
        m_root->SetManager(nullptr, nullptr, false);
        DeferDelete(std::move(m_root));
    }
    m_root = std::move(root);
    if (m_root) m_root->SetManager(this, nullptr, true);
    NeedLayout();
}

Control* PaintManager::FindControl(std::string_view name) const {
    return m_root ? m_root->FindSubControl(name) : nullptr;
}

Control* PaintManager::FindControl(Point pt) {
    LayoutIfNeeded();
    return m_root ? m_root->FindControlAt(pt) : nullptr;
}

Control* PaintManager::FindSubControlByName(Control* parent, std::string_view name) const {
    if (!parent) parent = m_root.get();
    return parent ? parent->FindSubControl(name) : nullptr;
}

Control* PaintManager::FindSubControlByClass(Control* parent, std::string_view cls, int index) const {
    if (!parent) parent = m_root.get();
    return parent ? parent->FindSubControlByClass(cls, index) : nullptr;
}

std::vector<Control*> PaintManager::FindSubControlsByClass(Control* parent, std::string_view cls) const {
    std::vector<Control*> out;
    if (!parent) parent = m_root.get();
    if (!parent) return out;
    parent->Visit([&](Control* c) {
        if (c->GetClass() == cls) out.push_back(c);
        return true;
    });
    return out;
}

void PaintManager::AddFont(int id, const FontSpec& font, bool isDefault) {
    m_fonts[id] = font;
    if (isDefault) m_defaultFont = font;
}

FontSpec PaintManager::GetFont(int id) const {
    auto it = m_fonts.find(id);
    return it == m_fonts.end() ? m_defaultFont : it->second;
}

void PaintManager::AddDefaultAttributeList(std::string className, std::string attributes) {
    AttributeList parsed = ParseAttributeList(attributes);
    if (className == "VScrollBar") {
        ScrollBarSkin skin;
        for (const auto& [name, value] : parsed) {
            if (name == "width") skin.width = std::max(0, ParseInt(value).value_or(0));
            else if (name == "thumbnormalimage") skin.thumbNormal = ParseImageSpec(value);
            else if (name == "thumbhotimage") skin.thumbHot = ParseImageSpec(value);
            else if (name == "thumbpushedimage") skin.thumbPushed = ParseImageSpec(value);
            else if (name == "bknormalimage") skin.track = ParseImageSpec(value);
        }
        m_vscrollSkin = std::move(skin);
    }
    m_defaults[std::move(className)] = {std::move(attributes), std::move(parsed)};
}

const std::string* PaintManager::GetDefaultAttributeList(std::string_view className) const {
    auto it = m_defaults.find(std::string(className));
    return it == m_defaults.end() ? nullptr : &it->second.text;
}

const PaintManager::AttributeList* PaintManager::GetDefaultAttributes(std::string_view className) const {
    auto it = m_defaults.find(std::string(className));
    return it == m_defaults.end() ? nullptr : &it->second.parsed;
}

std::shared_ptr<Image> PaintManager::GetImage(const std::string& file) {
    if (m_imageRequests && !file.empty() && !SkinImages::IsDecoded(file)) {
        m_imageRequests->push_back(file);
        return nullptr;
    }
    return SkinImages::Get(file);
}

void PaintManager::SetClientSize(Size s) {
    if (s == m_clientSize) return;
    m_clientSize = s;
    NeedLayout();
}

void PaintManager::Invalidate(const Rect& r) {
    if (m_native && !r.IsEmpty()) m_native->Invalidate(r);
}

void PaintManager::Invalidate() { Invalidate(Rect{0, 0, m_clientSize.cx, m_clientSize.cy}); }

void PaintManager::NeedLayout() {
    if (m_needLayout) return;
    m_needLayout = true;
    Invalidate();
}

bool PaintManager::LayoutIfNeeded(bool invalidate) {
    if (!m_needLayout || !m_root) return false;
    m_needLayout = false;
    m_root->SetPos({0, 0, m_clientSize.cx, m_clientSize.cy}, false);
    // Controls that changed during the layout itself are taken next time.
    if (invalidate) Invalidate();
    return true;
}

void PaintManager::EnsureLayoutOf(Control* c) {
    LayoutIfNeeded();
    std::vector<Container*> chain;
    for (Control* x = c ? c->GetParent() : nullptr; x; x = x->GetParent())
        if (auto* box = dynamic_cast<Container*>(x)) chain.push_back(box);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->EnsureLayout();
    if (auto* box = dynamic_cast<Container*>(c)) box->EnsureLayout();
}

void PaintManager::PrepareImages(const Rect& dirty) {
    m_imagesPrepared = true;
    std::vector<std::string> wanted;
    NullRenderer none;
    m_imageRequests = &wanted;
    m_root->DoPaint(none, dirty);
    m_imageRequests = nullptr;
    SkinImages::Prepare(wanted);
}

void PaintManager::Paint(Renderer& r, const Rect& dirty) {
    Rect d = dirty;
    if (LayoutIfNeeded(false)) d = {0, 0, m_clientSize.cx, m_clientSize.cy};
    if (!m_root || d.IsEmpty()) return;
    Rect all{0, 0, m_clientSize.cx, m_clientSize.cy};
    if (!m_imagesPrepared) PrepareImages(d);
    r.PushClip(d);
    if (m_skinInfo.bkColor) r.FillRect(d, m_skinInfo.bkColor);
    m_root->DoPaint(r, d);
    if (m_skinInfo.borderSize > 0 && m_skinInfo.borderColor) r.DrawRect(all, m_skinInfo.borderSize, m_skinInfo.borderColor);
    r.PopClip();
}

// --- input

void PaintManager::Dispatch(Control* c, Event& e) {
    ++m_dispatchDepth;
    e.sender = c;
    c->DoEvent(e);
    if (--m_dispatchDepth == 0) FlushDeferred();
}

void PaintManager::SetHot(Control* c, Point p, unsigned modifiers) {
    if (c == m_hot) return;
    // Leave goes to every control the pointer left (innermost first), enter to
    // every control it entered (outermost first); ancestors shared by both
    // hear nothing.
    std::vector<ControlRef> leaving, entering;
    ControlRef intoChild = m_hot && c && m_hot->IsAncestorOf(c) ? m_hot->GetRef() : ControlRef();
    for (Control* x = m_hot; x; x = x->GetParent())
        if (!x->IsAncestorOf(c)) leaving.push_back(x->GetRef());
    for (Control* x = c; x; x = x->GetParent())
        if (!m_hot || !x->IsAncestorOf(m_hot)) entering.push_back(x->GetRef());
    m_hot = c;
    UpdatePointerHints();
    ++m_dispatchDepth;
    for (auto& ref : leaving)
        if (Control* x = ref.Get()) {
            Event e{EventType::MouseLeave, x, p, modifiers};
            Dispatch(x, e);
        }
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        if (Control* x = it->Get()) {
            Event e{EventType::MouseEnter, x, p, modifiers};
            Dispatch(x, e);
        }
    if (Control* x = intoChild.Get()) x->PointerMovedIntoChild();
    if (--m_dispatchDepth == 0) FlushDeferred();
}

void PaintManager::PointerHintsChanged(Control* c) {
    if (c && m_hot && c->IsAncestorOf(m_hot)) UpdatePointerHints();
}

void PaintManager::UpdatePointerHints() {
    if (!m_native) return;
    const std::string tip = m_hot ? m_hot->ShownToolTip() : std::string();
    CursorShape shape = CursorShape::Arrow;
    for (Control* x = m_hot; x; x = x->GetParent()) {
        const std::string cursor = x->GetAttribute("cursor");
        if (cursor == "hand") shape = CursorShape::Hand;
        else if (cursor == "ibeam" || (cursor.empty() && x->GetInterface("Edit"))) shape = CursorShape::IBeam;
        else if (cursor.empty()) continue;
        break;
    }
    m_native->SetToolTip(tip, m_mousePos);
    m_native->SetCursorShape(shape);
}

void PaintManager::OnMouseMove(Point p, unsigned modifiers) {
    LayoutIfNeeded();
    m_mousePos = p;
    if (m_pushed) {
        Event e{EventType::MouseMove, m_pushed, p, modifiers};
        Dispatch(m_pushed, e);
        return;
    }
    Control* hit = FindControl(p);
    SetHot(hit, p, modifiers);
    if (Control* h = m_hot) {
        Event e{EventType::MouseMove, h, p, modifiers};
        Dispatch(h, e);
    }
}

void PaintManager::OnMouseDown(Point p, MouseButton b, unsigned modifiers, bool doubleClick) {
    LayoutIfNeeded();
    m_mousePos = p;
    Control* hit = FindControl(p);
    SetHot(hit, p, modifiers);
    hit = m_hot;
    if (!hit) {
        SetFocus(nullptr);
        return;
    }
    Control* focusable = hit;
    while (focusable && !focusable->IsFocusable()) focusable = focusable->GetParent();
    if (!focusable || focusable->TakesFocusOnClick()) SetFocus(focusable);
    if (hit != m_hot) return;  // the focus change removed it
    if (b == MouseButton::Left) {
        m_pushed = hit;
        if (m_native) m_native->CaptureMouse(true);
        Event e{doubleClick ? EventType::DblClick : EventType::ButtonDown, hit, p, modifiers};
        Dispatch(hit, e);
    } else if (b == MouseButton::Right) {
        Event e{EventType::RightButtonDown, hit, p, modifiers};
        Dispatch(hit, e);
    }
}

void PaintManager::OnMouseUp(Point p, MouseButton b, unsigned modifiers) {
    m_mousePos = p;
    if (b == MouseButton::Left) {
        Control* target = m_pushed;
        m_pushed = nullptr;
        if (m_native) m_native->CaptureMouse(false);
        if (target) {
            Event e{EventType::ButtonUp, target, p, modifiers};
            Dispatch(target, e);
        }
    } else if (b == MouseButton::Right) {
        if (Control* hit = FindControl(p)) {
            Event e{EventType::ContextMenu, hit, p, modifiers};
            Dispatch(hit, e);
        }
    }
}

void PaintManager::OnMouseLeave() {
    if (m_pushed) return;
    SetHot(nullptr, m_mousePos, 0);
    m_mousePos = {-1, -1};
}

void PaintManager::OnWheel(Point p, int delta, unsigned modifiers) {
    LayoutIfNeeded();
    if (Control* hit = FindControl(p)) {
        Event e{EventType::ScrollWheel, hit, p, modifiers};
        e.wheelDelta = delta;
        Dispatch(hit, e);
    }
}

bool PaintManager::OnKey(Key k, bool down, unsigned modifiers) {
    Control* target = m_focus;
    if (!target) return false;
    Event e{down ? EventType::KeyDown : EventType::KeyUp, target, m_mousePos, modifiers};
    e.key = k;
    Dispatch(target, e);
    return e.handled;
}

void PaintManager::OnText(const std::string& utf8) {
    if (!m_focus) return;
    Event e{EventType::Char, m_focus, m_mousePos};
    e.text = utf8;
    Dispatch(m_focus, e);
}

void PaintManager::OnFocus(bool focused) {
    if (!focused && m_pushed) {
        m_pushed = nullptr;
    }
}

void PaintManager::SetFocus(Control* c) {
    if (c == m_focus) return;
    Control* old = m_focus;
    m_focus = c;
    ++m_dispatchDepth;
    if (old) {
        old->m_focused = false;
        Event e{EventType::KillFocus, old, m_mousePos};
        Dispatch(old, e);
    }
    if (c && c == m_focus) {
        c->m_focused = true;
        Event e{EventType::SetFocus, c, m_mousePos};
        Dispatch(c, e);
    }
    if (--m_dispatchDepth == 0) FlushDeferred();
}

void PaintManager::MoveFocus(bool forward) {
    if (!m_root) return;
    std::vector<Control*> order;
    m_root->Visit([&](Control* c) {
        if (!c->IsOwnVisible()) return true;  // skip hidden sub-trees' members below
        if (c->IsFocusable() && c->IsVisible() && c->IsEffectivelyEnabled()) order.push_back(c);
        return true;
    });
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), m_focus);
    size_t i;
    if (it == order.end()) i = forward ? 0 : order.size() - 1;
    else {
        size_t cur = static_cast<size_t>(it - order.begin());
        i = forward ? (cur + 1) % order.size() : (cur + order.size() - 1) % order.size();
    }
    SetFocus(order[i]);
}

// --- notifications

void PaintManager::AddNotifier(INotify* n) {
    if (std::find(m_notifiers.begin(), m_notifiers.end(), n) == m_notifiers.end()) m_notifiers.push_back(n);
}

void PaintManager::RemoveNotifier(INotify* n) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), n), m_notifiers.end());
}

void PaintManager::SendNotify(Control* sender, std::string_view type, std::int64_t wParam, std::int64_t lParam) {
    Notification msg;
    msg.type.assign(type);
    msg.sender = sender;
    msg.pt = m_mousePos;
    msg.wParam = wParam;
    msg.lParam = lParam;
    ++m_dispatchDepth;
    auto notifiers = m_notifiers;
    for (INotify* n : notifiers)
        if (std::find(m_notifiers.begin(), m_notifiers.end(), n) != m_notifiers.end()) n->Notify(msg);
    if (--m_dispatchDepth == 0) FlushDeferred();
}

// --- timers

bool PaintManager::SetTimer(Control* c, int id, int intervalMs) {
    if (!c || !Host::IsInstalled()) return false;
    KillTimer(c, id);
    std::weak_ptr<char> life = m_life;
    ControlRef ref = c->GetRef();
    int hostId = Host::Current().StartTimer(std::max(1, intervalMs), [this, life, ref, id] {
        if (life.expired()) return;
        Control* ctl = ref.Get();
        if (!ctl) return;
        Event e{EventType::Timer, ctl, m_mousePos};
        e.timerId = id;
        Dispatch(ctl, e);
    });
    m_timers[{c, id}] = hostId;
    return true;
}

void PaintManager::KillTimer(Control* c, int id) {
    auto it = m_timers.find({c, id});
    if (it == m_timers.end()) return;
    if (Host::IsInstalled()) Host::Current().StopTimer(it->second);
    m_timers.erase(it);
}

void PaintManager::KillTimers(Control* c) {
    for (auto it = m_timers.lower_bound({c, INT32_MIN}); it != m_timers.end() && it->first.control == c;) {
        if (Host::IsInstalled()) Host::Current().StopTimer(it->second);
        it = m_timers.erase(it);
    }
}

void PaintManager::KillAllTimers() {
    if (Host::IsInstalled())
        for (auto& [k, id] : m_timers) Host::Current().StopTimer(id);
    m_timers.clear();
}

// --- option groups

void PaintManager::AddOptionGroup(const std::string& group, Option* o) {
    auto& v = m_groups[group];
    if (std::find(v.begin(), v.end(), o) == v.end()) v.push_back(o);
}

void PaintManager::RemoveOptionGroup(const std::string& group, Option* o) {
    auto it = m_groups.find(group);
    if (it == m_groups.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
    if (v.empty()) m_groups.erase(it);
}

const std::vector<Option*>* PaintManager::GetOptionGroup(const std::string& group) const {
    auto it = m_groups.find(group);
    return it == m_groups.end() ? nullptr : &it->second;
}

// --- controls leaving

void PaintManager::ReapObjects(Control* c) {
    if (!c) return;
    ForgetInput(c, false);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (c->IsAncestorOf(it->first.control)) {
            if (Host::IsInstalled()) Host::Current().StopTimer(it->second);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void PaintManager::ForgetInput(Control* c, bool notify) {
    if (!c) return;
    if (m_hot && c->IsAncestorOf(m_hot)) {
        // A control that disappears under the pointer is left; the pointer is
        // then over its parent. Controls being destroyed hear nothing.
        std::vector<ControlRef> leaving;
        for (Control* x = m_hot; x && c->IsAncestorOf(x); x = x->GetParent()) leaving.push_back(x->GetRef());
        m_hot = c->GetParent();
        // Its tooltip and cursor go with it.
        UpdatePointerHints();
        if (notify) {
            ++m_dispatchDepth;
            for (auto& ref : leaving)
                if (Control* x = ref.Get()) {
                    Event e{EventType::MouseLeave, x, m_mousePos};
                    Dispatch(x, e);
                }
            if (--m_dispatchDepth == 0) FlushDeferred();
        }
    }
    if (m_pushed && c->IsAncestorOf(m_pushed)) {
        m_pushed = nullptr;
        if (m_native) m_native->CaptureMouse(false);
    }
    if (m_capture && c->IsAncestorOf(m_capture)) m_capture = nullptr;
    if (m_focus && c->IsAncestorOf(m_focus)) {
        m_focus->m_focused = false;
        m_focus = nullptr;
    }
}

void PaintManager::DeferDelete(std::unique_ptr<Control> c) {
    if (!c) return;
    if (m_dispatchDepth > 0) m_deferred.push_back(std::move(c));
    // else: destroyed here
}

void PaintManager::FlushDeferred() {
    while (!m_deferred.empty()) {
        auto batch = std::move(m_deferred);
        m_deferred.clear();
    }
}

}  // namespace ui
