#include "ui/GifAnim.h"

#include "Internal.h"
#include "ui/PaintManager.h"

namespace ui {

GifAnim::~GifAnim() {
    if (m_manager) m_manager->KillTimer(this, kTimerId);
}

void* GifAnim::GetInterface(std::string_view name) {
    if (InterfaceIs(name, iface::kGifAnim)) return this;
    return Control::GetInterface(name);
}

int GifAnim::GetFrameCount() const {
    if (!m_manager || m_bkImage.Empty()) return 0;
    auto img = m_manager->GetImage(m_bkImage.spec.file);
    return img ? img->FrameCount() : 0;
}

void GifAnim::ScheduleNext() {
    if (!m_manager || !m_playing) return;
    auto img = m_manager->GetImage(m_bkImage.spec.file);
    if (!img || img->FrameCount() < 2) return;
    m_manager->SetTimer(this, kTimerId, std::max(10, img->FrameDelayMs(m_frame)));
}

void GifAnim::PlayGif() {
    if (m_playing) return;
    m_playing = true;
    ScheduleNext();
}

void GifAnim::PauseGif() {
    m_playing = false;
    if (m_manager) m_manager->KillTimer(this, kTimerId);
}

void GifAnim::StopGif() {
    PauseGif();
    m_frame = 0;
    Invalidate();
}

void GifAnim::SetVisible(bool visible) {
    Control::SetVisible(visible);
    // Hidden animations cost no timer.
    if (!visible) PauseGif();
    else if (m_autoPlay) PlayGif();
}

void GifAnim::SetManager(PaintManager* manager, Container* parent, bool init) {
    if (m_manager && m_manager != manager) m_manager->KillTimer(this, kTimerId);
    Control::SetManager(manager, parent, init);
    m_playing = false;
    if (manager && m_autoPlay && m_visible) PlayGif();
}

void GifAnim::DoEvent(Event& e) {
    if (e.type == EventType::Timer && e.timerId == kTimerId) {
        int n = GetFrameCount();
        if (n > 0) m_frame = (m_frame + 1) % n;
        if (IsVisible()) Invalidate();
        ScheduleNext();
        return;
    }
    Control::DoEvent(e);
}

void GifAnim::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "autoplay") {
        RecordAttribute(name);
        m_autoPlay = ParseBool(value);
        if (!m_autoPlay) PauseGif();
        return;
    }
    Control::SetAttribute(name, value);
    if (name == "bkimage") {
        m_frame = 0;
        if (m_playing) {
            m_playing = false;
            PlayGif();
        }
    }
}

std::string GifAnim::GetAttribute(std::string_view name) const {
    if (name == "autoplay") return m_autoPlay ? "true" : "false";
    return Control::GetAttribute(name);
}

void GifAnim::PaintBkImage(Renderer& r) {
    if (!m_bkImage.Empty()) DrawImage(r, m_bkImage, m_frame);
}

}  // namespace ui
