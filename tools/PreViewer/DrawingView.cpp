#include "DrawingView.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cad/ReadDrawing.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <cmath>
#include <cstdio>

namespace previewer {

namespace {
// Beyond this the coordinates leave the range cairo can draw without wrapping.
constexpr double kMaxZoom = 2000, kMinZoom = 0.01;
// Drawings that take longer than this to draw get the quick stand-in while moving.
constexpr double kSmoothMs = 25;
constexpr int kSettleMs = 120;

cadrender::Affine2 Translate(double x, double y) {
    return {1, 0, 0, 1, x, y};
}
} // namespace

DrawingView::DrawingView(const std::string& path) {
    QString name = QFileInfo(QString::fromStdString(path)).fileName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("PreViewer") : name);
    setMinimumSize(200, 150);
    resize(716, 497);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    QObject::connect(&m_settle, &QTimer::timeout, this, [this] { update(); });
    cad::Drawing drawing;
    cad::ReadNotes notes;
    cad::Status status = path.empty() ? cad::Status::Error("no file given")
                                      : cad::ReadDrawingFile(path, drawing, notes);
    if (!status) {
        m_message = QStringLiteral("无法读取此图纸文件\n%1\n\n%2")
                        .arg(name, QString::fromStdString(status.message));
        return;
    }
    cadrender::PangoMeasurer measurer;
    m_scene = cadrender::RenderModelSpace(drawing, measurer, cadrender::RenderOptions{});
    // What is not shown is said: in the title, and on stdout for the log.
    std::string note = cad::DescribeDamage(notes);
    if (m_scene->overBudget)
        note += (note.empty() ? "" : "; ") + cadrender::OverBudgetNote(m_scene->cut);
    if (!note.empty()) {
        std::printf("PreViewer: %s\n", note.c_str());
        std::fflush(stdout);
        setWindowTitle(windowTitle() + QStringLiteral(" — ") + QString::fromStdString(note));
    }
    if (m_scene->items.Empty())
        m_message = QStringLiteral("此图纸的模型空间是空的\n%1").arg(name);
    Fit();
}

void DrawingView::Fit() {
    if (!m_scene)
        return;
    cadrender::PageSize page{double(width()), double(height())};
    m_view = cadrender::FitToPage(m_scene->extents, page.width, page.height,
                                  cadrender::PageMargin(page));
    m_fitScale = m_view.Scale();
    m_userView = false;
    Changed();
}

void DrawingView::Changed() {
    m_stale = true;
    update();
}

void DrawingView::Moved() {
    if (m_renderMs > kSmoothMs) {
        m_settle.start();
        update();
        return;
    }
    Changed();
}

void DrawingView::Render(const QSize& pixels, qreal dpr) {
    QElapsedTimer clock;
    clock.start();
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(m_image.bits(), CAIRO_FORMAT_ARGB32, m_image.width(),
                                            m_image.height(), int(m_image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    cadrender::Affine2 view = cadrender::Affine2{dpr, 0, 0, dpr, 0, 0} * m_view;
    cadrender::PaintScene(cr, *m_scene, view, cadrender::RenderOptions{}, dpr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    m_image.setDevicePixelRatio(dpr);
    m_imageView = m_view;
    m_stale = false;
    m_renderMs = double(clock.nsecsElapsed()) / 1e6;
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_scene || !m_message.isEmpty()) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        QFont f = painter.font();
        f.setPointSizeF(11);
        painter.setFont(f);
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                         m_message);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    const bool current = !m_stale && m_image.size() == pixels && m_imageView == m_view;
    if (!current && m_settle.isActive() && m_image.size() == pixels) {
        // Still moving: the last image, moved and scaled to the new view.
        cadrender::Affine2 m = m_view * m_imageView.Inverse();
        painter.fillRect(rect(), Qt::white);
        painter.setTransform(QTransform(m.a, m.b, m.c, m.d, m.e, m.f));
        painter.drawImage(QPoint(0, 0), m_image);
        return;
    }
    if (!current)
        Render(pixels, dpr);
    painter.drawImage(QPoint(0, 0), m_image);
}

void DrawingView::resizeEvent(QResizeEvent*) {
    if (!m_userView)
        Fit();
    else
        Changed();
}

void DrawingView::wheelEvent(QWheelEvent* e) {
    if (!m_scene)
        return;
    double factor = std::pow(1.0015, e->angleDelta().y());
    double zoom = m_view.Scale() * factor / m_fitScale;
    if (zoom > kMaxZoom || zoom < kMinZoom)
        return;
    QPointF p = e->position();
    m_view = Translate(p.x(), p.y()) * cadrender::Affine2{factor, 0, 0, factor, 0, 0} *
             Translate(-p.x(), -p.y()) * m_view;
    m_userView = true;
    Moved();
}

void DrawingView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::MiddleButton)
        return;
    m_dragging = true;
    m_dragFrom = e->position().toPoint();
    m_dragView = m_view;
    setCursor(Qt::ClosedHandCursor);
}

void DrawingView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging || !m_scene)
        return;
    QPoint d = e->position().toPoint() - m_dragFrom;
    m_view = Translate(d.x(), d.y()) * m_dragView;
    m_userView = true;
    Moved();
}

void DrawingView::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
    unsetCursor();
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent*) {
    Fit();
}

} // namespace previewer
