#pragma once
// An animated image: the frames of `bkimage`, advanced by a timer while shown.
#include "ui/Control.h"

namespace ui {

class GifAnim : public Control {
public:
    ~GifAnim() override;
    std::string_view GetClass() const override { return "GifAnimUI"; }
    void* GetInterface(std::string_view name) override;
    void PlayGif();
    void PauseGif();
    void StopGif();  // back to frame 0
    bool IsPlaying() const { return m_playing; }
    int GetFrame() const { return m_frame; }
    int GetFrameCount() const;
    void SetVisible(bool visible = true) override;
    void DoEvent(Event& e) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    void PaintBkImage(Renderer& r) override;
    void SetManager(PaintManager* manager, Container* parent, bool init = true) override;

private:
    void ScheduleNext();
    bool m_autoPlay = true;
    bool m_playing = false;
    int m_frame = 0;
    static constexpr int kTimerId = 0x6A1F;
};

}  // namespace ui
