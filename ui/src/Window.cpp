#include "ui/Window.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "AutomationHooks.h"
#include "Internal.h"
#include "ui/Container.h"
#include "ui/Automation.h"
#include "ui/Builder.h"
#include "ui/Button.h"

namespace ui {

struct WindowShared {
    Window* window = nullptr;  // null once destroyed; UI thread only
    bool destroyed = false;
    bool closing = false;
    bool modal = false;
    int code = 0;
};

namespace {
std::atomic<int> g_pendingPosted{0};

// Open windows in the order they were last shown: the back is topmost.
std::vector<Window*>& Registry() {
    static std::vector<Window*> windows;
    return windows;
}
void Unregister(Window* w) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), w), r.end());
}
void RaiseInRegistry(Window* w) {
    Unregister(w);
    Registry().push_back(w);
}

bool PostTo(const std::weak_ptr<WindowShared>& weak, Message msg) {
    if (weak.expired() || !Host::IsInstalled()) return false;
    ++g_pendingPosted;
    Host::Current().Post([weak, msg = std::move(msg)] {
        struct Done {
            ~Done() { --g_pendingPosted; }
        } done;
        auto s = weak.lock();
        if (s && s->window) s->window->HandleMessage(msg);
    });
    return true;
}
}  // namespace

int PendingPostedMessages() { return g_pendingPosted.load(); }

// --- WindowRef

bool WindowRef::PostMessage(Message msg) const { return PostTo(m_shared, std::move(msg)); }

bool WindowRef::PostMessage(unsigned id, std::int64_t wParam, std::int64_t lParam) const {
    Message m;
    m.id = id;
    m.wParam = wParam;
    m.lParam = lParam;
    return PostMessage(std::move(m));
}

bool WindowRef::IsAlive() const {
    auto s = m_shared.lock();
    return s && !s->destroyed;
}

Window* WindowRef::Get() const {
    auto s = m_shared.lock();
    return s ? s->window : nullptr;
}

// --- Window

Window::Window() : m_shared(std::make_shared<WindowShared>()) {
    m_shared->window = this;
    m_pm.SetWindow(this);
    m_pm.AddNotifier(this);
}

Window::~Window() {
    if (m_native) {
        if (auto* a = Automation::Current()) a->OnWindowDestroyed(this);
        m_pm.KillAllTimers();
        m_pm.SetNativeWindow(nullptr);
        m_native.reset();
        m_shared->destroyed = true;
        if (Host::IsInstalled()) Host::Current().Wake();
    }
    m_shared->window = nullptr;
    Unregister(this);
}

std::unique_ptr<Control> Window::CreateRoot() {
    DialogBuilder builder;
    return builder.Create(GetSkinFile(), m_pm, [this](std::string_view cls) { return CreateControl(cls); }, true);
}

bool Window::Create(Window* parent, const std::string& title, unsigned style, unsigned exStyle, int x, int y,
                    int cx, int cy) {
    return Create(parent, title, style, exStyle, Rect{x, y, x + cx, y + cy});
}

bool Window::Create(Window* parent, const std::string& title, unsigned style, unsigned exStyle, const Rect& rect) {
    if (m_native || !Host::IsInstalled()) return false;
    m_parent = parent ? parent->GetRef() : WindowRef();
    m_title = title;
    m_style = style;
    m_exStyle = exStyle;
    auto root = CreateRoot();
    if (!root) return false;
    const WindowSkinInfo& info = m_pm.SkinInfo();
    Rect r = rect;
    if (info.initSize.cx > 0 && info.initSize.cy > 0) {
        r.right = r.left + info.initSize.cx;
        r.bottom = r.top + info.initSize.cy;
    }
    NativeWindowParams p;
    p.title = title;
    p.rect = r;
    p.parent = parent ? parent->GetNative() : nullptr;
    p.frameless = true;
    p.acceptDrops = (exStyle & kExStyleAcceptFiles) != 0;
    p.toolWindow = (exStyle & kExStyleToolWindow) != 0;
    AdjustNativeParams(p);
    m_native = Host::Current().CreateNativeWindow(this, p);
    if (!m_native) return false;
    m_pm.SetNativeWindow(m_native.get());
    if (info.minSize.cx > 0 || info.minSize.cy > 0) m_native->SetMinimumSize(info.minSize);
    Rect g = m_native->GetGeometry();
    m_pm.SetClientSize({g.Width(), g.Height()});
    m_pm.AttachRoot(std::move(root));
    Registry().push_back(this);
    InitWindow();
    if (m_native && (style & kStyleVisible)) ShowWindow(true);
    if (auto* a = Automation::Current()) a->OnWindowCreated(this);
    if (!parent) detail::ScenarioWindowCreated(this);
    return true;
}

bool Window::IsCreated() const { return m_native != nullptr; }

Window* Window::GetParentWindow() const { return m_parent.Get(); }

WindowRef Window::GetRef() const { return WindowRef(m_shared); }

bool Window::IsModal() const { return m_shared->modal; }

std::vector<Window*> Window::OpenWindows() {
    std::vector<Window*> out(Registry().rbegin(), Registry().rend());
    return out;
}

void Window::Notify(Notification& msg) {
    if (msg.type != notify::kClick || !msg.sender) return;
    const std::string& name = msg.sender->GetName();
    if (name == "closebtn") Close(kIdOk);
    else if (name == "minbtn") SendMessage(kMsgSysCommand, kScMinimize);
    else if (name == "maxbtn") SendMessage(kMsgSysCommand, kScMaximize);
    else if (name == "restorebtn") SendMessage(kMsgSysCommand, kScRestore);
}

std::int64_t Window::HandleMessage(const Message& msg) {
    bool handled = false;
    std::int64_t result = HandleCustomMessage(msg, handled);
    if (handled) return result;
    switch (msg.id) {
    case kMsgClose:
        Close(0);
        break;
    case kMsgSysCommand:
        switch (msg.wParam) {
        case kScMinimize: ShowWindow(ShowCommand::Minimize); break;
        case kScMaximize: ShowWindow(ShowCommand::Maximize); break;
        case kScRestore: ShowWindow(ShowCommand::Restore); break;
        case kScClose: SendMessage(kMsgClose); break;
        default: break;
        }
        break;
    case kMsgNcLButtonDblClk:
        if (m_native) {
            const Rect& sb = m_pm.SkinInfo().sizeBox;
            bool resizable = sb.left || sb.top || sb.right || sb.bottom;
            if (resizable) ShowWindow(m_native->IsMaximized() ? ShowCommand::Restore : ShowCommand::Maximize);
        }
        break;
    default:
        break;
    }
    return 0;
}

int Window::ShowModal() {
    if (!m_native) return -1;
    auto shared = m_shared;
    WindowRef ownerRef = m_parent;
    if (Window* owner = ownerRef.Get()) owner->EnableWindow(false);
    shared->modal = true;
    ShowWindow(true);
    if (auto* a = Automation::Current()) a->OnModalLoop(this);
    Host::Current().RunUntil([shared] { return shared->destroyed; });
    if (auto* a = Automation::Current()) a->OnModalLoopEnded();
    // `this` may have deleted itself in OnFinalMessage: only locals from here.
    if (Window* owner = ownerRef.Get()) {
        owner->EnableWindow(true);
        if (owner->GetNative()) owner->GetNative()->Activate();
    }
    return shared->code;
}

void Window::Close(int code) {
    if (!m_native || m_shared->closing) return;
    m_shared->closing = true;
    m_shared->code = code;
    if (!Host::IsInstalled()) return;  // tearing down: the destructor ends it
    std::weak_ptr<WindowShared> weak = m_shared;
    Host::Current().Post([weak] {
        if (auto s = weak.lock(); s && s->window) s->window->Destroy();
    });
}

void Window::Destroy() {
    if (!m_native) return;
    if (m_pm.IsDispatching()) {
        // Never pull the tree away under a running handler.
        std::weak_ptr<WindowShared> weak = m_shared;
        Host::Current().Post([weak] {
            if (auto s = weak.lock(); s && s->window) s->window->Destroy();
        });
        return;
    }
    auto shared = m_shared;
    if (auto* a = Automation::Current()) a->OnWindowDestroyed(this);
    m_pm.KillAllTimers();
    m_pm.SetNativeWindow(nullptr);
    m_native.reset();
    Unregister(this);
    shared->window = nullptr;
    shared->destroyed = true;
    Host::Current().Wake();
    OnFinalMessage();
}

void Window::ShowWindow(bool show, bool takeFocus) {
    if (!m_native) return;
    m_native->Show(show ? ShowCommand::Show : ShowCommand::Hide);
    if (show) {
        RaiseInRegistry(this);
        if (takeFocus) m_native->Activate();
    }
}

void Window::ShowWindow(ShowCommand cmd) {
    if (!m_native) return;
    m_native->Show(cmd);
    if (cmd != ShowCommand::Hide) RaiseInRegistry(this);
}

void Window::CenterWindow() {
    if (!m_native) return;
    Rect me = m_native->GetGeometry();
    Rect area = Host::Current().WorkArea();
    Window* owner = GetParentWindow();
    if (owner && owner->GetNative() && owner->GetNative()->IsVisible() && !owner->GetNative()->IsMinimized())
        area = owner->GetNative()->GetGeometry();
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    Rect work = Host::Current().WorkArea();
    x = std::max(work.left, std::min(x, work.right - me.Width()));
    y = std::max(work.top, std::min(y, work.bottom - me.Height()));
    m_native->SetGeometry({x, y, x + me.Width(), y + me.Height()});
}

void Window::SetIcon(const std::vector<std::uint8_t>& png) {
    if (m_native) m_native->SetIconPng(png);
}

void Window::SetTitle(const std::string& title) {
    m_title = title;
    if (m_native) m_native->SetTitle(title);
}

Rect Window::GetWindowRect() const { return m_native ? m_native->GetGeometry() : Rect{}; }

void Window::MoveWindow(const Rect& screenRect) {
    if (m_native) m_native->SetGeometry(screenRect);
}

void Window::EnableWindow(bool enabled) {
    m_enabled = enabled;
    if (m_native) m_native->SetEnabled(enabled);
}

bool Window::PostMessage(Message msg) { return PostTo(m_shared, std::move(msg)); }

bool Window::PostMessage(unsigned id, std::int64_t wParam, std::int64_t lParam) {
    return GetRef().PostMessage(id, wParam, lParam);
}

std::int64_t Window::SendMessage(const Message& msg) { return HandleMessage(msg); }

std::int64_t Window::SendMessage(unsigned id, std::int64_t wParam, std::int64_t lParam) {
    Message m;
    m.id = id;
    m.wParam = wParam;
    m.lParam = lParam;
    return HandleMessage(m);
}

// --- NativeWindowSink

void Window::OnNativePaint(Renderer& r, const Rect& dirty) { m_pm.Paint(r, dirty); }

void Window::OnNativeResize(Size clientSize) { m_pm.SetClientSize(clientSize); }

void Window::OnNativeMouseMove(Point p, unsigned modifiers) {
    if (m_enabled) m_pm.OnMouseMove(p, modifiers);
}

void Window::OnNativeMouseDown(Point p, MouseButton b, unsigned modifiers, bool doubleClick) {
    if (!m_enabled) return;
    // Popups (menus, drop-downs) close when the user clicks elsewhere.
    for (Window* w : OpenWindows())
        if (w != this) w->OnDeactivate();
    m_pm.OnMouseDown(p, b, modifiers, doubleClick);
}

void Window::OnNativeMouseUp(Point p, MouseButton b, unsigned modifiers) {
    if (m_enabled) m_pm.OnMouseUp(p, b, modifiers);
}

void Window::OnNativeMouseLeave() { m_pm.OnMouseLeave(); }

void Window::OnNativeWheel(Point p, int delta, unsigned modifiers) {
    if (m_enabled) m_pm.OnWheel(p, delta, modifiers);
}

void Window::OnNativeKey(Key k, bool down, unsigned modifiers) {
    if (!m_enabled) return;
    bool used = m_pm.OnKey(k, down, modifiers);
    if (!used && down) ResponseDefaultKeyEvent(k, modifiers);
}

void Window::OnNativeText(const std::string& utf8) {
    if (m_enabled) m_pm.OnText(utf8);
}

void Window::OnNativeFocus(bool focused) {
    m_pm.OnFocus(focused);
    if (!focused) OnDeactivate();
}

void Window::OnNativeDrop(const std::vector<std::string>& paths, Point p) {
    if (!AcceptsDrops() || !m_enabled) return;
    Message m;
    m.id = kMsgDropFiles;
    m.paths = paths;
    m.pt = p;
    SendMessage(m);
}

void Window::OnNativeCloseRequest() {
    if (m_enabled) SendMessage(kMsgClose);
}

void Window::OnNativeStateChanged(bool minimized, bool maximized) {
    // The title bar's maximise and restore buttons take turns.
    if (Control* maxBtn = FindControl("maxbtn")) maxBtn->SetVisible(!maximized);
    if (Control* restoreBtn = FindControl("restorebtn")) restoreBtn->SetVisible(maximized);
}

HitArea Window::OnNativeHitTest(Point p) {
    Size sz = m_pm.GetClientSize();
    const WindowSkinInfo& info = m_pm.SkinInfo();
    if (m_native && !m_native->IsMaximized()) {
        const Rect& sb = info.sizeBox;
        bool l = p.x < sb.left, r = p.x >= sz.cx - sb.right;
        bool t = p.y < sb.top, b = p.y >= sz.cy - sb.bottom;
        if (t && l) return HitArea::TopLeft;
        if (t && r) return HitArea::TopRight;
        if (b && l) return HitArea::BottomLeft;
        if (b && r) return HitArea::BottomRight;
        if (l) return HitArea::Left;
        if (r) return HitArea::Right;
        if (t) return HitArea::Top;
        if (b) return HitArea::Bottom;
    }
    const Rect& c = info.caption;
    Rect caption{c.left, c.top, sz.cx - c.right, c.bottom};
    if (caption.Contains(p)) {
        for (Control* hit = m_pm.FindControl(p); hit; hit = hit->GetParent())
            if (hit->IsInteractive()) return HitArea::Client;
        return HitArea::Caption;
    }
    return HitArea::Client;
}

void Window::OnNativeCaptionDoubleClick() { SendMessage(kMsgNcLButtonDblClk); }

bool Window::ResponseDefaultKeyEvent(Key k, unsigned modifiers) {
    if (k == Key::Tab) {
        m_pm.MoveFocus((modifiers & kModShift) == 0);
        return true;
    }
    if (k == Key::Enter) {
        if (Control* f = m_pm.GetFocus(); f && f->GetInterface(iface::kButton)) return f->Activate();
    }
    return false;
}

}  // namespace ui
