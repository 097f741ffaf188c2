#pragma once
// A host without pixels for tests: windows are records, the message pump is
// driven by the test (RunPending, AdvanceTime) or runs inside RunUntil, and
// timers follow a virtual clock (or the real one). With the virtual clock an
// idle RunUntil jumps to the next timer at once: tests whose work runs on
// other threads (workers, real processes) take the real clock.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/Host.h"

namespace ui {

class HeadlessHost;

class HeadlessNativeWindow : public NativeWindow {
public:
    HeadlessNativeWindow(HeadlessHost& host, NativeWindowSink* sink, const NativeWindowParams& p);
    ~HeadlessNativeWindow() override;
    void SetTitle(const std::string& title) override { m_params.title = title; }
    std::string GetTitle() const override { return m_params.title; }
    void SetGeometry(const Rect& screenRect) override;
    Rect GetGeometry() const override { return m_params.rect; }
    void SetMinimumSize(Size s) override { m_minSize = s; }
    void Show(ShowCommand cmd) override;
    bool IsVisible() const override { return m_visible; }
    bool IsMinimized() const override { return m_minimized; }
    bool IsMaximized() const override { return m_maximized; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    void Invalidate(const Rect& r) override;
    void SetIconPng(const std::vector<std::uint8_t>& png) override { m_icon = png; }
    void Activate() override {}
    void CaptureMouse(bool capture) override { m_captured = capture; }
    std::uintptr_t NativeId() const override { return 0; }
    void SetToolTip(const std::string& text, Point = {-1, -1}) override { m_toolTip = text; }
    void SetCursorShape(CursorShape shape) override { m_cursor = shape; }
    const std::string& ToolTip() const { return m_toolTip; }
    CursorShape Cursor() const { return m_cursor; }

    NativeWindowSink* Sink() const { return m_sink; }
    bool IsEnabled() const { return m_enabled; }
    const NativeWindowParams& Params() const { return m_params; }
    Size MinimumSize() const { return m_minSize; }
    const std::vector<std::uint8_t>& Icon() const { return m_icon; }
    // Paints the pending dirty area (or everything) through `r` now.
    void Paint(Renderer& r, bool everything = false);
    bool HasDirty() const { return !m_dirty.IsEmpty(); }

private:
    HeadlessHost& m_host;
    NativeWindowSink* m_sink;
    NativeWindowParams m_params;
    Size m_minSize;
    bool m_visible = false, m_minimized = false, m_maximized = false, m_enabled = true, m_captured = false;
    bool m_paintPosted = false;
    Rect m_dirty;
    Rect m_normalRect;
    std::vector<std::uint8_t> m_icon;
    std::string m_toolTip;
    CursorShape m_cursor = CursorShape::Arrow;
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

// Answers the system dialogs from queues (empty queue: cancelled).
class QueuedDialogs : public Dialogs {
public:
    std::vector<std::string> OpenFiles(const OpenFilesRequest& r) override;
    std::string ChooseFolder(const ChooseFolderRequest& r) override;
    std::deque<std::vector<std::string>> files;
    std::deque<std::string> folders;
    std::vector<OpenFilesRequest> openRequests;
    std::vector<ChooseFolderRequest> folderRequests;
};

class HeadlessHost : public Host {
public:
    enum class Clock { Virtual, Real };
    explicit HeadlessHost(Clock clock = Clock::Virtual);
    ~HeadlessHost() override;

    std::unique_ptr<NativeWindow> CreateNativeWindow(NativeWindowSink* sink, const NativeWindowParams& p) override;
    // PNG and GIF sizes (GIF frame count and delays) from their headers.
    std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) override;
    // Half the font size per ASCII character, the full size per other character.
    Size MeasureText(std::string_view utf8, const FontSpec& font, int maxWidth, unsigned flags) override;
    Rect WorkArea() const override { return {0, 0, 1920, 1080}; }
    void Post(std::function<void()> task) override;
    void RunUntil(const std::function<bool()>& done) override;
    void Wake() override;
    int StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(int id) override;
    Dialogs& GetDialogs() override { return m_dialogs; }
    bool HasPixels() const override { return false; }

    // --- the pump, for tests (UI thread)
    // Runs the queued tasks, also those they post; not timers. Returns how many ran.
    int RunPending();
    // Virtual clock: moves time on by `ms`, firing due timers in order and
    // running queued tasks after each. Real clock: sleeps while pumping.
    void AdvanceTime(int ms);
    std::int64_t NowMs() const;
    std::size_t PendingTasks() const;
    std::size_t ActiveTimers() const;
    std::vector<HeadlessNativeWindow*> Windows() const { return m_windows; }
    QueuedDialogs& ScriptedDialogs() { return m_dialogs; }

private:
    friend class HeadlessNativeWindow;
    struct Timer {
        int interval;
        std::int64_t due;
        std::function<void()> tick;
    };
    bool RunOneTask();
    bool FireOneDueTimer(std::int64_t now);
    std::int64_t NextDue() const;

    Clock m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    bool m_woken = false;
    std::map<int, Timer> m_timers;
    int m_nextTimer = 1;
    std::int64_t m_virtualNow = 0;
    std::int64_t m_realStart;
    std::vector<HeadlessNativeWindow*> m_windows;
    QueuedDialogs m_dialogs;
};

}  // namespace ui
