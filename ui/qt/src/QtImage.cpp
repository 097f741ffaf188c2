#include "QtImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace ui::qt {

namespace {
// Delays of 0-10 ms are, by long-standing practice of GIF viewers, shown as 100 ms;
// honouring them would spin an animation as fast as the timer allows.
int NormalisedDelay(int ms) {
    return ms <= 10 ? 100 : ms;
}

// The skin's own formats, told by their signature: a reader given its format decodes
// at once, where one deciding from content first loads every image format plug-in.
QByteArray FormatOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
        return "png";
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "GIF8"))
        return "gif";
    return {};
}
} // namespace

QtImage::QtImage(std::vector<QImage> frames, std::vector<int> delaysMs)
    : m_frames(std::move(frames)), m_delaysMs(std::move(delaysMs)) {}

Size QtImage::GetSize() const {
    return Size{m_frames.front().width(), m_frames.front().height()};
}

int QtImage::FrameCount() const {
    return static_cast<int>(m_frames.size());
}

int QtImage::FrameDelayMs(int frame) const {
    return m_delaysMs[std::clamp<size_t>(static_cast<size_t>(std::max(frame, 0)), 0,
                                         m_delaysMs.size() - 1)];
}

const QImage& QtImage::Frame(int frame) const {
    return m_frames[std::clamp<size_t>(static_cast<size_t>(std::max(frame, 0)), 0,
                                       m_frames.size() - 1)];
}

std::shared_ptr<QtImage> QtImage::Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return nullptr;
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = FormatOf(bytes);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    std::vector<QImage> frames;
    std::vector<int> delays;
    // GIF frames come composed onto the full canvas; the delay after a frame is
    // known once that frame has been read.
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        delays.push_back(NormalisedDelay(reader.nextImageDelay()));
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    if (frames.empty())
        return nullptr;
    return std::make_shared<QtImage>(std::move(frames), std::move(delays));
}

} // namespace ui::qt
