#include "QtRenderer.h"

#include <QPainterPath>
#include <QPen>

#include <algorithm>

#include "QtConvert.h"
#include "QtFonts.h"
#include "QtImage.h"
#include "TextLayout.h"

namespace ui::qt {

namespace {
QRectF ToQRectF(const Rect& r) { return QRectF(r.left, r.top, r.Width(), r.Height()); }
}  // namespace

QtRenderer::QtRenderer(QPainter& painter) : m_painter(painter) {
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::SmoothPixmapTransform);
}

QtRenderer::~QtRenderer() {
    // Unbalanced clips of a faulty paint must not leak into the next paint.
    while (m_clipDepth > 0) PopClip();
}

void QtRenderer::PushClip(const Rect& r) {
    m_painter.save();
    m_painter.setClipRect(ToQRect(r), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++m_clipDepth;
}

void QtRenderer::PopClip() {
    if (m_clipDepth == 0) return;
    m_painter.restore();
    --m_clipDepth;
}

void QtRenderer::FillRect(const Rect& r, Color c) {
    if (r.IsEmpty()) return;
    m_painter.fillRect(ToQRect(r), ToQColor(c));
}

void QtRenderer::FillRoundRect(const Rect& r, int rx, int ry, Color c) {
    if (r.IsEmpty()) return;
    QPainterPath path;
    path.addRoundedRect(ToQRectF(r), rx, ry);
    m_painter.fillPath(path, ToQColor(c));
}

void QtRenderer::DrawRect(const Rect& r, int width, Color c) {
    if (r.IsEmpty() || width <= 0) return;
    // Four strips inside the rectangle: pixel-exact at any width.
    const int w = std::min({width, (r.Width() + 1) / 2, (r.Height() + 1) / 2});
    FillRect(Rect{r.left, r.top, r.right, r.top + w}, c);
    FillRect(Rect{r.left, r.bottom - w, r.right, r.bottom}, c);
    FillRect(Rect{r.left, r.top + w, r.left + w, r.bottom - w}, c);
    FillRect(Rect{r.right - w, r.top + w, r.right, r.bottom - w}, c);
}

void QtRenderer::DrawRoundRect(const Rect& r, int rx, int ry, int width, Color c) {
    if (r.IsEmpty() || width <= 0) return;
    // The pen is centred on its path: inset by half the width to stay inside `r`.
    const qreal half = width / 2.0;
    QPen pen(ToQColor(c), width);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRoundedRect(ToQRectF(r).adjusted(half, half, -half, -half), std::max(0.0, rx - half),
                              std::max(0.0, ry - half));
    m_painter.restore();
}

void QtRenderer::DrawLine(Point a, Point b, int width, Color c) {
    if (width <= 0) return;
    m_painter.save();
    QPen pen(ToQColor(c), width);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    // Odd-width lines sit on pixel centres, so that a 1-pixel separator covers
    // exactly one row of pixels from a up to (not including) b.
    const qreal centre = (width % 2) ? 0.5 : 0.0;
    QPointF pa(a.x, a.y), pb(b.x, b.y);
    if (a.y == b.y) {
        pa.ry() += centre;
        pb.ry() += centre;
    } else if (a.x == b.x) {
        pa.rx() += centre;
        pb.rx() += centre;
    } else {
        pa += QPointF(centre, centre);
        pb += QPointF(centre, centre);
    }
    m_painter.drawLine(pa, pb);
    m_painter.restore();
}

void QtRenderer::DrawText(const Rect& r, std::string_view utf8, const FontSpec& font, Color c,
                          unsigned flags) {
    if (utf8.empty() || r.IsEmpty()) return;
    const QFont qfont = ToQFont(font);
    const LaidOutText text = LayOutText(ToQString(utf8), qfont, r.Width(), r.Height(), flags);
    const int height = static_cast<int>(text.lines.size()) * text.lineHeight;
    int y = r.top;
    if (flags & kAlignVCenter) {
        y = r.top + (r.Height() - height) / 2;
    } else if (flags & kAlignBottom) {
        y = r.bottom - height;
    }
    m_painter.save();
    m_painter.setClipRect(ToQRect(r), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter.setFont(qfont);
    m_painter.setPen(ToQColor(c));
    const int ascent = QFontMetrics(qfont).ascent();
    for (const TextLine& line : text.lines) {
        int x = r.left;
        if (flags & kAlignCenter) {
            x = r.left + (r.Width() - line.width) / 2;
        } else if (flags & kAlignRight) {
            x = r.right - line.width;
        }
        m_painter.drawText(QPoint(x, y + ascent), line.text);
        y += text.lineHeight;
    }
    m_painter.restore();
}

void QtRenderer::DrawImage(const Image& img, int frame, const Rect& src, const Rect& dst, int alpha) {
    const auto* image = dynamic_cast<const QtImage*>(&img);
    if (!image || dst.IsEmpty() || src.IsEmpty() || alpha <= 0) return;
    m_painter.save();
    m_painter.setOpacity(std::min(alpha, 255) / 255.0);
    m_painter.drawImage(ToQRectF(dst), image->Frame(frame), ToQRectF(src));
    m_painter.restore();
}

}  // namespace ui::qt
