#pragma once
// A decoded image: one premultiplied QImage per frame, with frame delays.
#include <QImage>

#include <memory>
#include <vector>

#include "ui/Render.h"

namespace ui::qt {

class QtImage final : public Image {
public:
    QtImage(std::vector<QImage> frames, std::vector<int> delaysMs);
    Size GetSize() const override;
    int FrameCount() const override;
    int FrameDelayMs(int frame) const override;
    // Frame `frame`, clamped to the frames there are.
    const QImage& Frame(int frame) const;

    // PNG, GIF (every frame), JPEG and the other formats of Qt's image plugins;
    // null when the bytes are no image.
    static std::shared_ptr<QtImage> Decode(const std::vector<std::uint8_t>& bytes);

private:
    std::vector<QImage> m_frames;
    std::vector<int> m_delaysMs;
};

}  // namespace ui::qt
