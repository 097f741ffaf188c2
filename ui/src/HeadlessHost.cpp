#include "ui/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Internal.h"

namespace ui {

namespace {

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Sizes (and GIF frames) read from the file headers; no pixels are decoded.
class HeadlessImage : public Image {
public:
    HeadlessImage(Size s, std::vector<int> delays) : m_size(s), m_delays(std::move(delays)) {
        if (m_delays.empty()) m_delays.push_back(100);
    }
    Size GetSize() const override { return m_size; }
    int FrameCount() const override { return static_cast<int>(m_delays.size()); }
    int FrameDelayMs(int frame) const override {
        return m_delays[static_cast<size_t>(std::clamp(frame, 0, FrameCount() - 1))];
    }

private:
    Size m_size;
    std::vector<int> m_delays;
};

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::shared_ptr<Image> ParseGif(const std::vector<std::uint8_t>& b) {
    if (b.size() < 13) return nullptr;
    Size s{b[6] | (b[7] << 8), b[8] | (b[9] << 8)};
    size_t i = 13;
    if (b[10] & 0x80) i += 3u * (1u << ((b[10] & 7) + 1));
    std::vector<int> delays;
    int pendingDelay = 100;
    auto skipSubBlocks = [&] {
        while (i < b.size() && b[i] != 0) i += b[i] + 1u;
        ++i;
    };
    while (i < b.size()) {
        std::uint8_t tag = b[i++];
        if (tag == 0x3B) break;  // trailer
        if (tag == 0x21 && i < b.size()) {
            std::uint8_t label = b[i++];
            if (label == 0xF9 && i + 4 < b.size()) {
                int d = (b[i + 2] | (b[i + 3] << 8)) * 10;
                pendingDelay = d > 0 ? d : 100;
            }
            skipSubBlocks();
        } else if (tag == 0x2C) {
            if (i + 9 > b.size()) break;
            std::uint8_t flags = b[i + 8];
            i += 9;
            if (flags & 0x80) i += 3u * (1u << ((flags & 7) + 1));
            ++i;  // LZW minimum code size
            skipSubBlocks();
            delays.push_back(pendingDelay);
            pendingDelay = 100;
        } else {
            break;
        }
    }
    return std::make_shared<HeadlessImage>(s, delays);
}

}  // namespace

// --- native window

HeadlessNativeWindow::HeadlessNativeWindow(HeadlessHost& host, NativeWindowSink* sink, const NativeWindowParams& p)
    : m_host(host), m_sink(sink), m_params(p), m_normalRect(p.rect) {
    m_host.m_windows.push_back(this);
}

HeadlessNativeWindow::~HeadlessNativeWindow() {
    auto& w = m_host.m_windows;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void HeadlessNativeWindow::SetGeometry(const Rect& screenRect) {
    Rect r = screenRect;
    r.right = r.left + std::max(r.Width(), m_minSize.cx);
    r.bottom = r.top + std::max(r.Height(), m_minSize.cy);
    bool resized = r.Width() != m_params.rect.Width() || r.Height() != m_params.rect.Height();
    m_params.rect = r;
    if (resized) m_sink->OnNativeResize({r.Width(), r.Height()});
}

void HeadlessNativeWindow::Show(ShowCommand cmd) {
    bool wasMin = m_minimized, wasMax = m_maximized;
    switch (cmd) {
    case ShowCommand::Hide: m_visible = false; break;
    case ShowCommand::Show:
    case ShowCommand::ShowNormal: m_visible = true; break;
    case ShowCommand::Minimize: m_visible = true, m_minimized = true; break;
    case ShowCommand::Maximize:
        m_visible = true;
        m_minimized = false;
        if (!m_maximized) {
            m_normalRect = m_params.rect;
            m_maximized = true;
            SetGeometry(m_host.WorkArea());
        }
        break;
    case ShowCommand::Restore:
        m_visible = true;
        if (m_minimized) m_minimized = false;
        else if (m_maximized) {
            m_maximized = false;
            SetGeometry(m_normalRect);
        }
        break;
    }
    if (wasMin != m_minimized || wasMax != m_maximized) m_sink->OnNativeStateChanged(m_minimized, m_maximized);
    if (m_visible) Invalidate({0, 0, m_params.rect.Width(), m_params.rect.Height()});
}

void HeadlessNativeWindow::Invalidate(const Rect& r) {
    m_dirty = Union(m_dirty, r);
    if (m_paintPosted || !m_visible) return;
    // Like a real window system: one paint after the current work.
    m_paintPosted = true;
    std::weak_ptr<char> life = m_life;
    m_host.Post([this, life] {
        if (life.expired()) return;
        m_paintPosted = false;
        NullRenderer r;
        Paint(r);
    });
}

void HeadlessNativeWindow::Paint(Renderer& r, bool everything) {
    Rect all{0, 0, m_params.rect.Width(), m_params.rect.Height()};
    Rect d = everything ? all : Intersect(m_dirty, all);
    m_dirty = {};
    if (!d.IsEmpty() || everything) m_sink->OnNativePaint(r, d);
}

// --- dialogs

std::vector<std::string> QueuedDialogs::OpenFiles(const OpenFilesRequest& r) {
    openRequests.push_back(r);
    if (files.empty()) return {};
    auto v = std::move(files.front());
    files.pop_front();
    return v;
}

std::string QueuedDialogs::ChooseFolder(const ChooseFolderRequest& r) {
    folderRequests.push_back(r);
    if (folders.empty()) return {};
    auto v = std::move(folders.front());
    folders.pop_front();
    return v;
}

// --- host

HeadlessHost::HeadlessHost(Clock clock) : m_clock(clock), m_realStart(SteadyMs()) {}

HeadlessHost::~HeadlessHost() = default;

std::unique_ptr<NativeWindow> HeadlessHost::CreateNativeWindow(NativeWindowSink* sink, const NativeWindowParams& p) {
    return std::make_unique<HeadlessNativeWindow>(*this, sink, p);
}

std::shared_ptr<Image> HeadlessHost::DecodeImage(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()))
        return std::make_shared<HeadlessImage>(
            Size{static_cast<int>(Be32(&b[16])), static_cast<int>(Be32(&b[20]))}, std::vector<int>{});
    if (b.size() >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return ParseGif(b);
    return nullptr;
}

Size HeadlessHost::MeasureText(std::string_view utf8, const FontSpec& font, int maxWidth, unsigned flags) {
    int w = 0;
    for (unsigned char c : utf8) {
        if (c < 0x80) w += font.size / 2;
        else if ((c & 0xC0) == 0xC0) w += font.size;
    }
    int lineH = font.size * 4 / 3;
    if (maxWidth > 0 && w > maxWidth && (flags & kWordBreak)) {
        int lines = (w + maxWidth - 1) / maxWidth;
        return {maxWidth, lines * lineH};
    }
    return {w, lineH};
}

void HeadlessHost::Post(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_cv.notify_all();
}

void HeadlessHost::Wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_cv.notify_all();
}

bool HeadlessHost::RunOneTask() {
    std::function<void()> task;
    {
        std::lock_guard lock(m_mutex);
        if (m_tasks.empty()) return false;
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
    }
    task();
    return true;
}

std::int64_t HeadlessHost::NowMs() const {
    return m_clock == Clock::Virtual ? m_virtualNow : SteadyMs() - m_realStart;
}

std::int64_t HeadlessHost::NextDue() const {
    std::int64_t next = INT64_MAX;
    for (auto& [id, t] : m_timers) next = std::min(next, t.due);
    return next;
}

bool HeadlessHost::FireOneDueTimer(std::int64_t now) {
    // The earliest due timer first; ties by id (start order).
    int best = 0;
    std::int64_t bestDue = INT64_MAX;
    for (auto& [id, t] : m_timers)
        if (t.due <= now && t.due < bestDue) best = id, bestDue = t.due;
    if (!best) return false;
    Timer& t = m_timers[best];
    t.due += std::max(1, t.interval);
    if (t.due <= now) t.due = now + std::max(1, t.interval);  // no burst after a long pause
    auto tick = t.tick;  // the tick may stop (and erase) its own timer
    tick();
    return true;
}

int HeadlessHost::RunPending() {
    int n = 0;
    while (RunOneTask()) ++n;
    return n;
}

void HeadlessHost::AdvanceTime(int ms) {
    if (m_clock == Clock::Virtual) {
        std::int64_t end = m_virtualNow + ms;
        RunPending();
        while (true) {
            std::int64_t next = NextDue();
            if (next > end) break;
            m_virtualNow = std::max(m_virtualNow, next);
            FireOneDueTimer(m_virtualNow);
            RunPending();
        }
        m_virtualNow = end;
        RunPending();
        return;
    }
    std::int64_t end = NowMs() + ms;
    bool done = false;
    // Real clock: pump until the time is up.
    while (!done) {
        RunPending();
        while (FireOneDueTimer(NowMs())) RunPending();
        std::int64_t now = NowMs();
        if (now >= end) break;
        std::unique_lock lock(m_mutex);
        std::int64_t wait = std::min(end, NextDue()) - now;
        m_cv.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(1, wait)),
                      [this] { return !m_tasks.empty(); });
    }
}

void HeadlessHost::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (RunOneTask()) continue;
        if (FireOneDueTimer(NowMs())) continue;
        std::unique_lock lock(m_mutex);
        if (!m_tasks.empty()) continue;
        if (m_woken) {
            m_woken = false;
            continue;
        }
        std::int64_t next = NextDue();
        if (m_clock == Clock::Virtual) {
            if (next != INT64_MAX) {
                // Nothing else to do: time jumps to the next timer.
                m_virtualNow = std::max(m_virtualNow, next);
                continue;
            }
            // Only another thread can bring work now.
            m_cv.wait(lock, [this] { return !m_tasks.empty() || m_woken; });
        } else {
            std::int64_t wait = next == INT64_MAX ? 1000 : next - NowMs();
            if (wait > 0)
                m_cv.wait_for(lock, std::chrono::milliseconds(wait), [this] { return !m_tasks.empty() || m_woken; });
        }
    }
}

int HeadlessHost::StartTimer(int intervalMs, std::function<void()> tick) {
    int id = m_nextTimer++;
    m_timers[id] = Timer{intervalMs, NowMs() + std::max(1, intervalMs), std::move(tick)};
    return id;
}

void HeadlessHost::StopTimer(int id) { m_timers.erase(id); }

std::size_t HeadlessHost::PendingTasks() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

std::size_t HeadlessHost::ActiveTimers() const { return m_timers.size(); }

}  // namespace ui
