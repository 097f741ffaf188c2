#pragma once
// The boundary between the UI layer and whatever shows its windows. The UI layer
// (controls, layout, painting, events, notifications) talks only to these
// interfaces; ui/qt/ implements them with Qt, the headless host without pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Render.h"

namespace ui {

enum class MouseButton { Left, Right, Middle };

enum Modifiers : unsigned { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

enum class Key {
    Other, Tab, Enter, Escape, Space, Backspace, Delete,
    Left, Right, Up, Down, Home, End, PageUp, PageDown, F4,
};

// Where a point of a frameless window lies, for moving and resizing it.
enum class HitArea { Client, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

enum class CursorShape { Arrow, Hand, IBeam, SizeWE, SizeNS, SizeNWSE, SizeNESW };

enum class ShowCommand { Hide, Show, ShowNormal, Minimize, Maximize, Restore };

// Implemented by ui::Window; the host calls it on the UI thread only.
class NativeWindowSink {
public:
    virtual ~NativeWindowSink() = default;
    virtual void OnNativePaint(Renderer& r, const Rect& dirty) = 0;
    virtual void OnNativeResize(Size clientSize) = 0;
    virtual void OnNativeMouseMove(Point p, unsigned modifiers) = 0;
    virtual void OnNativeMouseDown(Point p, MouseButton b, unsigned modifiers, bool doubleClick) = 0;
    virtual void OnNativeMouseUp(Point p, MouseButton b, unsigned modifiers) = 0;
    virtual void OnNativeMouseLeave() = 0;
    virtual void OnNativeWheel(Point p, int delta, unsigned modifiers) = 0;  // 120 per notch
    virtual void OnNativeKey(Key k, bool down, unsigned modifiers) = 0;
    virtual void OnNativeText(const std::string& utf8) = 0;
    virtual void OnNativeFocus(bool focused) = 0;
    virtual void OnNativeDrop(const std::vector<std::string>& paths, Point p) = 0;
    // The window manager asks to close (title-bar close, Alt+F4).
    virtual void OnNativeCloseRequest() = 0;
    virtual void OnNativeStateChanged(bool minimized, bool maximized) = 0;
    virtual HitArea OnNativeHitTest(Point p) = 0;
    // A double-click on the caption area of a frameless window. The host does
    // nothing else with it (no maximise of its own): the window decides.
    virtual void OnNativeCaptionDoubleClick() {}
};

struct NativeWindowParams {
    std::string title;
    Rect rect;                   // screen coordinates
    class NativeWindow* parent = nullptr;  // owner window, or none
    bool frameless = true;       // skinned windows draw their own caption
    bool acceptDrops = false;
    bool toolWindow = false;     // popups: menus, combo drop-downs
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;  // destroys the native window
    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;
    virtual void SetGeometry(const Rect& screenRect) = 0;
    virtual Rect GetGeometry() const = 0;  // screen coordinates of the client area
    virtual void SetMinimumSize(Size s) = 0;
    virtual void Show(ShowCommand cmd) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual void SetEnabled(bool enabled) = 0;  // a modal child disables its owner
    virtual void Invalidate(const Rect& r) = 0;
    virtual void SetIconPng(const std::vector<std::uint8_t>& png) = 0;
    virtual void Activate() = 0;
    virtual void CaptureMouse(bool capture) = 0;
    // X11 window id (or 0); lets another process's window be embedded.
    virtual std::uintptr_t NativeId() const = 0;
    // Renders the client area to a PNG file; false where the host has no pixels.
    virtual bool SaveScreenshot(const std::string& path) { return false; }
    // The tooltip of the control under the pointer ("" hides it), and the
    // pointer's shape there; hosts without them ignore both. `at` is where the
    // pointer is in the client area when the window knows it ({-1, -1}: it does
    // not): the host shows the tooltip there once the pointer has rested, even
    // when no real pointer moved it there (a script's hover).
    virtual void SetToolTip(const std::string& text, Point at = {-1, -1}) {}
    virtual void SetCursorShape(CursorShape shape) {}
};

class Dialogs;

class Host {
public:
    virtual ~Host() = default;

    virtual std::unique_ptr<NativeWindow> CreateNativeWindow(NativeWindowSink* sink,
                                                             const NativeWindowParams& p) = 0;
    virtual std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) = 0;
    virtual Size MeasureText(std::string_view utf8, const FontSpec& font, int maxWidth,
                             unsigned flags) = 0;
    virtual Rect WorkArea() const = 0;

    // Thread-safe: runs `task` on the UI thread, tasks in posting order.
    virtual void Post(std::function<void()> task) = 0;
    // Runs the UI thread's event loop until `done()` is true (checked after each
    // event); loops nest.
    virtual void RunUntil(const std::function<bool()>& done) = 0;
    // Wakes RunUntil so that it checks `done()` again. Thread-safe.
    virtual void Wake() = 0;

    // Repeating timer on the UI thread; the id is never reused while running.
    virtual int StartTimer(int intervalMs, std::function<void()> tick) = 0;
    virtual void StopTimer(int id) = 0;

    virtual Dialogs& GetDialogs() = 0;

    // Takes the top-level window `foreignId` of another process into `into`, at
    // `clientRect` of its client area, without frame. False where the platform
    // cannot (no X11 display, headless hosts).
    virtual bool EmbedForeignWindow(NativeWindow* into, std::uintptr_t foreignId,
                                    const Rect& clientRect) { return false; }
    // The first top-level window that process `pid` has shown, or 0. Thread-safe.
    virtual std::uintptr_t FindTopLevelWindowOfProcess(int pid) { return 0; }

    // False for hosts that keep no pixels (the headless host): screenshots are
    // then skipped rather than failed.
    virtual bool HasPixels() const { return true; }

    // Current() aborts when no host is installed; IsInstalled() asks first.
    static Host& Current();
    static bool IsInstalled();
    static void Install(std::unique_ptr<Host> host);
};

// System dialogs. Scenario scripts replace them with queued answers.
struct OpenFilesRequest {
    NativeWindow* owner = nullptr;
    std::string title;              // "打开"
    std::string filterDescription;  // "CAD文件(*.dxf;*.dwg)"; empty: all files
    std::vector<std::string> patterns;  // {"*.dxf", "*.dwg"}
    bool multiSelect = true;
    std::string initialFolder;      // where the dialog starts; empty: the system's choice
};

struct ChooseFolderRequest {
    NativeWindow* owner = nullptr;
    std::string title;          // "请选择目录"
    std::string initialFolder;  // the user's Desktop folder
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Chosen paths in the dialog's order; empty when cancelled.
    virtual std::vector<std::string> OpenFiles(const OpenFilesRequest& r) = 0;
    // Chosen folder; empty when cancelled.
    virtual std::string ChooseFolder(const ChooseFolderRequest& r) = 0;
};

}  // namespace ui
