#pragma once
// NativeWindow as one top-level QWidget.
#include <QPointer>

#include "WindowWidget.h"
#include "ui/Host.h"

namespace ui::qt {

class QtNativeWindow final : public NativeWindow {
public:
    QtNativeWindow(NativeWindowSink* sink, const NativeWindowParams& p, bool x11);
    ~QtNativeWindow() override;

    void SetTitle(const std::string& title) override;
    std::string GetTitle() const override;
    void SetGeometry(const Rect& screenRect) override;
    Rect GetGeometry() const override;
    void SetMinimumSize(Size s) override;
    void Show(ShowCommand cmd) override;
    bool IsVisible() const override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    void SetEnabled(bool enabled) override;
    void Invalidate(const Rect& r) override;
    void SetIconPng(const std::vector<std::uint8_t>& png) override;
    void Activate() override;
    void CaptureMouse(bool capture) override;
    std::uintptr_t NativeId() const override;
    bool SaveScreenshot(const std::string& path) override;
    void SetToolTip(const std::string& text, Point at = {-1, -1}) override;
    void SetCursorShape(CursorShape shape) override;

    // Re-parents the X11 window `foreignId` into this window at `clientRect`.
    bool EmbedForeign(std::uintptr_t foreignId, const Rect& clientRect);
    WindowWidget* Widget() const { return m_widget; }

private:
    QPointer<WindowWidget> m_widget;
    bool m_x11;
    bool m_captured = false;
    bool m_embedded = false;
};

}  // namespace ui::qt
