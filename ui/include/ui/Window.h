#pragma once
// The base of every skinned top-level window: creation from a layout file,
// messages, notifications, modal loops, closing and the weak handle that lets
// other threads post to it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Event.h"
#include "ui/Host.h"
#include "ui/PaintManager.h"

namespace ui {

// Style flags, numbered as the original window code writes them.
enum WindowStyle : unsigned {
    kStyleVisible = 0x10000000,
    kStylePopup = 0x80000000,
    kStyleCaption = 0x00C00000,
    kStyleSysMenu = 0x00080000,
    kStyleOverlappedWindow = 0x00CF0000,
    kStyleClipChildren = 0x02000000,
    kStyleClipSiblings = 0x04000000,
};
enum WindowExStyle : unsigned {
    kExStyleAcceptFiles = 0x10,
    kExStyleToolWindow = 0x80,
};

// Message ids; private messages start at kMsgUser.
enum MessageId : unsigned {
    kMsgClose = 0x0010,           // the window manager asks to close
    kMsgSysCommand = 0x0112,      // wParam: kScMinimize ...
    kMsgNcLButtonDblClk = 0x00A3, // double-click on the caption
    kMsgDropFiles = 0x0233,       // paths: the dropped paths; pt: where
    kMsgUser = 0x0400,
};
enum SysCommand : std::int64_t {
    kScMinimize = 0xF020,
    kScMaximize = 0xF030,
    kScRestore = 0xF120,
    kScClose = 0xF060,
};

// A message carries its payload by value: safe to post from any thread.
struct Message {
    unsigned id = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    std::string text;
    std::vector<std::string> paths;
    Point pt;
};

// Results of ShowModal for the standard answers.
enum DialogResult : int { kIdOk = 1, kIdCancel = 2 };

class Window;
struct WindowShared;

// A weak handle to a window, usable from any thread: posting to a window that
// has gone does nothing.
class WindowRef {
public:
    WindowRef() = default;
    // Thread-safe; false when the window is gone.
    bool PostMessage(Message msg) const;
    bool PostMessage(unsigned id, std::int64_t wParam = 0, std::int64_t lParam = 0) const;
    bool IsAlive() const;
    // UI thread only: the window, or nullptr when it is gone.
    Window* Get() const;

private:
    friend class Window;
    explicit WindowRef(std::weak_ptr<WindowShared> s) : m_shared(std::move(s)) {}
    std::weak_ptr<WindowShared> m_shared;
};

class Window : public NativeWindowSink, public INotify {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Builds the skin (GetSkinFile), creates the native window and calls
    // InitWindow. The skin's "size" replaces cx/cy. False when the layout
    // cannot be built; the window is then not created.
    bool Create(Window* parent, const std::string& title, unsigned style, unsigned exStyle,
                int x, int y, int cx, int cy);
    bool Create(Window* parent, const std::string& title, unsigned style, unsigned exStyle,
                const Rect& rect);
    bool IsCreated() const;

    virtual std::string GetWindowClassName() const = 0;
    virtual std::string GetSkinFile() = 0;
    // Custom control classes of the skin; nullptr for the layer's own.
    virtual std::unique_ptr<Control> CreateControl(std::string_view className) { return nullptr; }
    virtual void InitWindow() {}
    // Default: "click" on "closebtn" closes (kIdOk), "minbtn"/"maxbtn"/
    // "restorebtn" send the matching system command.
    void Notify(Notification& msg) override;
    // Every message passes here. The default: HandleCustomMessage, then the
    // standard handling (close request, system commands, caption double-click).
    virtual std::int64_t HandleMessage(const Message& msg);
    virtual std::int64_t HandleCustomMessage(const Message& msg, bool& handled) { return 0; }
    // After the window has been destroyed; the object may delete itself here.
    virtual void OnFinalMessage() {}

    // Runs a nested loop until the window is destroyed, the owner disabled
    // meanwhile; returns the code given to Close.
    int ShowModal();
    // Closes the window (after the current handler returns) with `code`.
    // Programmatic: it does not pass through the close request (kMsgClose).
    void Close(int code = kIdOk);
    void ShowWindow(bool show = true, bool takeFocus = true);
    void ShowWindow(ShowCommand cmd);
    void CenterWindow();
    void SetIcon(const std::vector<std::uint8_t>& png);
    void SetTitle(const std::string& title);
    Rect GetWindowRect() const;  // screen coordinates
    void MoveWindow(const Rect& screenRect);
    bool IsModal() const;
    bool IsWindowEnabled() const { return m_enabled; }
    void EnableWindow(bool enabled);

    // Thread-safe: handled by HandleMessage on the UI thread, in posting order;
    // dropped when the window has gone by then.
    bool PostMessage(Message msg);
    bool PostMessage(unsigned id, std::int64_t wParam = 0, std::int64_t lParam = 0);
    // UI thread: handled at once.
    std::int64_t SendMessage(const Message& msg);
    std::int64_t SendMessage(unsigned id, std::int64_t wParam = 0, std::int64_t lParam = 0);
    WindowRef GetRef() const;

    PaintManager& GetPaintManager() { return m_pm; }
    Control* FindControl(std::string_view name) const { return m_pm.FindControl(name); }
    NativeWindow* GetNative() const { return m_native.get(); }
    Window* GetParentWindow() const;
    const std::string& GetTitle() const { return m_title; }
    bool AcceptsDrops() const { return (m_exStyle & kExStyleAcceptFiles) != 0; }

    // Open windows, topmost (last shown) first.
    static std::vector<Window*> OpenWindows();

    // --- NativeWindowSink
    void OnNativePaint(Renderer& r, const Rect& dirty) override;
    void OnNativeResize(Size clientSize) override;
    void OnNativeMouseMove(Point p, unsigned modifiers) override;
    void OnNativeMouseDown(Point p, MouseButton b, unsigned modifiers, bool doubleClick) override;
    void OnNativeMouseUp(Point p, MouseButton b, unsigned modifiers) override;
    void OnNativeMouseLeave() override;
    void OnNativeWheel(Point p, int delta, unsigned modifiers) override;
    void OnNativeKey(Key k, bool down, unsigned modifiers) override;
    void OnNativeText(const std::string& utf8) override;
    void OnNativeFocus(bool focused) override;
    void OnNativeDrop(const std::vector<std::string>& paths, Point p) override;
    void OnNativeCloseRequest() override;
    void OnNativeStateChanged(bool minimized, bool maximized) override;
    HitArea OnNativeHitTest(Point p) override;
    void OnNativeCaptionDoubleClick() override;

protected:
    // Keys the focused control left unused: Tab moves the focus, Enter
    // activates the focused button; Esc does nothing here (dialogs close).
    virtual bool ResponseDefaultKeyEvent(Key k, unsigned modifiers);
    // Toolwindow popups (menus, drop-downs) close when they lose the focus.
    virtual void OnDeactivate() {}
    // The control tree of the window; default: GetSkinFile built from the
    // skin archive with CreateControl for custom classes.
    virtual std::unique_ptr<Control> CreateRoot();
    // Parameters for the native window (popups adjust them).
    virtual void AdjustNativeParams(NativeWindowParams& p) {}
    void Destroy();  // destroys now (Close defers to this)

    PaintManager m_pm;

private:
    std::shared_ptr<WindowShared> m_shared;
    std::unique_ptr<NativeWindow> m_native;
    WindowRef m_parent;
    std::string m_title;
    unsigned m_style = 0;
    unsigned m_exStyle = 0;
    bool m_enabled = true;
    int m_modalDepth = 0;
};

// Messages posted with PostMessage and not handled yet (any window).
int PendingPostedMessages();

}  // namespace ui
