#pragma once
// Shared pieces of the Qt host tests: the one host of the test process, a sink
// that records what reaches it, and a bounded wait.
#include <functional>
#include <string>
#include <vector>

#include "ui/Host.h"
#include "ui/qt/QtHost.h"

namespace uiqt_test {

// The host of this test process (one QApplication per process), installed as
// Host::Current() for the whole run.
ui::qt::QtHost& TestHost();
// False when the test process could not get its display (no X server).
bool HaveHost();

// Runs the event loop until `done` or `timeoutMs` have passed; true when done.
bool RunFor(const std::function<bool()>& done, int timeoutMs);

// Records every call as one line of text ("down 10,20 L dbl=0").
class RecordingSink : public ui::NativeWindowSink {
public:
    std::vector<std::string> events;
    std::function<void(ui::Renderer&)> paint;
    std::function<ui::HitArea(ui::Point)> hitTest = [](ui::Point) { return ui::HitArea::Client; };
    std::function<void()> onMouseDown;
    std::vector<std::string> droppedPaths;

    bool Saw(const std::string& prefix) const;

    void OnNativePaint(ui::Renderer& r, const ui::Rect& dirty) override;
    void OnNativeResize(ui::Size s) override;
    void OnNativeMouseMove(ui::Point p, unsigned modifiers) override;
    void OnNativeMouseDown(ui::Point p, ui::MouseButton b, unsigned modifiers, bool doubleClick) override;
    void OnNativeMouseUp(ui::Point p, ui::MouseButton b, unsigned modifiers) override;
    void OnNativeMouseLeave() override;
    void OnNativeWheel(ui::Point p, int delta, unsigned modifiers) override;
    void OnNativeKey(ui::Key k, bool down, unsigned modifiers) override;
    void OnNativeText(const std::string& utf8) override;
    void OnNativeFocus(bool focused) override;
    void OnNativeDrop(const std::vector<std::string>& paths, ui::Point p) override;
    void OnNativeCloseRequest() override;
    void OnNativeStateChanged(bool minimized, bool maximized) override;
    ui::HitArea OnNativeHitTest(ui::Point p) override;
    void OnNativeCaptionDoubleClick() override;
};

// Where tests write their screenshots: <build>/screenshots/<name>.
std::string ScreenshotPath(const std::string& name);

}  // namespace uiqt_test
