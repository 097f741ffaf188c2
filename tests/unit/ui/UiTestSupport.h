#pragma once
// Shared by the UI layer's tests: a headless host per test, a skin archive
// made from strings, a window built from a layout text, a renderer that counts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/HeadlessHost.h"
#include "ui/SkinArchive.h"
#include "ui/Window.h"

namespace uitest {

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A 1x1 PNG header of the given size (the headless host reads only the size).
inline std::vector<std::uint8_t> FakePng(int w, int h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>((v >> s) & 0xFF));
    return b;
}

inline void InstallSkin(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (auto& [n, t] : files) entries[n] = Bytes(t);
    auto zip = ui::SkinArchive::Pack(entries);
    ui::SkinArchive::SetResourceZip(zip.data(), zip.size());
}

inline ui::HeadlessHost& InstallHost(ui::HeadlessHost::Clock clock = ui::HeadlessHost::Clock::Virtual) {
    auto host = std::make_unique<ui::HeadlessHost>(clock);
    auto& ref = *host;
    ui::Host::Install(std::move(host));
    return ref;
}

// A window built from a layout file of the installed skin; records what it is told.
class TestWindow : public ui::Window {
public:
    explicit TestWindow(std::string skin = "main.xml", std::string cls = "TestWnd")
        : m_skin(std::move(skin)), m_class(std::move(cls)) {}
    std::string GetWindowClassName() const override { return m_class; }
    std::string GetSkinFile() override { return m_skin; }
    std::unique_ptr<ui::Control> CreateControl(std::string_view cls) override {
        return factory ? factory(cls) : nullptr;
    }
    void Notify(ui::Notification& msg) override {
        log.push_back(msg.type + ":" + (msg.sender ? msg.sender->GetName() : std::string()));
        if (onNotify) onNotify(msg);
        ui::Window::Notify(msg);
    }
    std::int64_t HandleCustomMessage(const ui::Message& msg, bool& handled) override {
        if (msg.id >= ui::kMsgUser || msg.id == ui::kMsgDropFiles) {
            messages.push_back(msg);
            if (onMessage) onMessage(msg);
            handled = msg.id != ui::kMsgDropFiles;
        }
        return 0;
    }
    void OnFinalMessage() override { finalCalls++; }

    std::function<std::unique_ptr<ui::Control>(std::string_view)> factory;
    std::function<void(ui::Notification&)> onNotify;
    std::function<void(const ui::Message&)> onMessage;
    std::vector<std::string> log;
    std::vector<ui::Message> messages;
    int finalCalls = 0;

private:
    std::string m_skin, m_class;
};

// Counts what a frame draws.
struct CountingRenderer : ui::Renderer {
    int fills = 0, texts = 0, images = 0, lines = 0, clips = 0;
    std::vector<std::string> drawnTexts;
    void PushClip(const ui::Rect&) override { ++clips; }
    void PopClip() override {}
    void FillRect(const ui::Rect&, ui::Color) override { ++fills; }
    void FillRoundRect(const ui::Rect&, int, int, ui::Color) override { ++fills; }
    void DrawRect(const ui::Rect&, int, ui::Color) override { ++lines; }
    void DrawRoundRect(const ui::Rect&, int, int, int, ui::Color) override { ++lines; }
    void DrawLine(ui::Point, ui::Point, int, ui::Color) override { ++lines; }
    void DrawText(const ui::Rect&, std::string_view t, const ui::FontSpec&, ui::Color, unsigned) override {
        ++texts;
        drawnTexts.emplace_back(t);
    }
    void DrawImage(const ui::Image&, int, const ui::Rect&, const ui::Rect&, int) override { ++images; }
};

inline ui::HeadlessNativeWindow* NativeOf(ui::Window& w) {
    return static_cast<ui::HeadlessNativeWindow*>(w.GetNative());
}

}  // namespace uitest

namespace uitest {
// The mouse at the centre of `c`: move, press, release.
inline void Click(ui::Window& w, ui::Control* c, bool dbl = false) {
    w.GetPaintManager().LayoutIfNeeded();
    const ui::Rect& r = c->GetPos();
    ui::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    w.OnNativeMouseMove(p, 0);
    w.OnNativeMouseDown(p, ui::MouseButton::Left, 0, false);
    w.OnNativeMouseUp(p, ui::MouseButton::Left, 0);
    if (dbl) {
        w.OnNativeMouseDown(p, ui::MouseButton::Left, 0, true);
        w.OnNativeMouseUp(p, ui::MouseButton::Left, 0);
    }
}
inline void MoveTo(ui::Window& w, ui::Control* c) {
    w.GetPaintManager().LayoutIfNeeded();
    const ui::Rect& r = c->GetPos();
    w.OnNativeMouseMove({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 0);
}
}  // namespace uitest
