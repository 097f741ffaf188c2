#include "QtTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#ifdef UIQT_OWN_XSERVER
#include "PrivateXServer.h"
#define UIQT_PLATFORM "xcb"
#else
#define UIQT_PLATFORM "offscreen"
#endif

namespace uiqt_test {

namespace {

ui::qt::QtHost* g_host = nullptr;
#ifdef UIQT_OWN_XSERVER
std::unique_ptr<test_support::PrivateXServer> g_xserver;
#endif

class QtHostEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
#ifdef UIQT_OWN_XSERVER
        g_xserver = std::make_unique<test_support::PrivateXServer>();
        if (!g_xserver->Export()) return;  // the tests skip
        // The host itself picks X11 where there is a display.
        unsetenv("QT_QPA_PLATFORM");
        // Nothing of a desktop session: on xcb Qt would otherwise try its bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#else
        // A platform set by hand wins, to watch the tests on a display.
        setenv("QT_QPA_PLATFORM", UIQT_PLATFORM, 0);
#endif
        g_host = &ui::qt::QtHost::Install();
    }
    void TearDown() override {
        if (g_host) ui::Host::Install(nullptr);
        g_host = nullptr;
#ifdef UIQT_OWN_XSERVER
        g_xserver.reset();
#endif
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtHostEnvironment);

std::string PointText(ui::Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

char ButtonLetter(ui::MouseButton b) {
    return b == ui::MouseButton::Left ? 'L' : b == ui::MouseButton::Right ? 'R' : 'M';
}

}  // namespace

ui::qt::QtHost& TestHost() { return *g_host; }

bool HaveHost() { return g_host != nullptr; }

bool RunFor(const std::function<bool()>& done, int timeoutMs) {
    bool timedOut = false;
    auto& host = TestHost();
    const int timer = host.StartTimer(timeoutMs, [&] { timedOut = true; });
    // `done` may watch what no event announces (another process's window).
    const int poll = host.StartTimer(10, [] {});
    host.RunUntil([&] { return timedOut || done(); });
    host.StopTimer(poll);
    host.StopTimer(timer);
    return done();
}

std::string ScreenshotPath(const std::string& name) {
    return std::string(QUILLON_BINARY_DIR) + "/screenshots/" + name;
}

bool RecordingSink::Saw(const std::string& prefix) const {
    for (const auto& e : events) {
        if (e.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

void RecordingSink::OnNativePaint(ui::Renderer& r, const ui::Rect&) {
    if (paint) paint(r);
}
void RecordingSink::OnNativeResize(ui::Size s) {
    events.push_back("resize " + std::to_string(s.cx) + "x" + std::to_string(s.cy));
}
void RecordingSink::OnNativeMouseMove(ui::Point p, unsigned) { events.push_back("move " + PointText(p)); }
void RecordingSink::OnNativeMouseDown(ui::Point p, ui::MouseButton b, unsigned modifiers, bool doubleClick) {
    events.push_back("down " + PointText(p) + " " + ButtonLetter(b) + " dbl=" + (doubleClick ? "1" : "0") +
                     " mod=" + std::to_string(modifiers));
    if (onMouseDown) onMouseDown();
}
void RecordingSink::OnNativeMouseUp(ui::Point p, ui::MouseButton b, unsigned) {
    events.push_back("up " + PointText(p) + " " + ButtonLetter(b));
}
void RecordingSink::OnNativeMouseLeave() { events.push_back("leave"); }
void RecordingSink::OnNativeWheel(ui::Point p, int delta, unsigned) {
    events.push_back("wheel " + PointText(p) + " " + std::to_string(delta));
}
void RecordingSink::OnNativeKey(ui::Key k, bool down, unsigned modifiers) {
    events.push_back(std::string("key ") + std::to_string(static_cast<int>(k)) + (down ? " down" : " up") +
                     " mod=" + std::to_string(modifiers));
}
void RecordingSink::OnNativeText(const std::string& utf8) { events.push_back("text " + utf8); }
void RecordingSink::OnNativeFocus(bool focused) { events.push_back(focused ? "focus in" : "focus out"); }
void RecordingSink::OnNativeDrop(const std::vector<std::string>& paths, ui::Point p) {
    droppedPaths = paths;
    events.push_back("drop " + PointText(p));
}
void RecordingSink::OnNativeCloseRequest() { events.push_back("close"); }
void RecordingSink::OnNativeStateChanged(bool minimized, bool maximized) {
    events.push_back(std::string("state min=") + (minimized ? "1" : "0") + " max=" + (maximized ? "1" : "0"));
}
ui::HitArea RecordingSink::OnNativeHitTest(ui::Point p) { return hitTest(p); }
void RecordingSink::OnNativeCaptionDoubleClick() { events.push_back("caption dblclick"); }

}  // namespace uiqt_test
