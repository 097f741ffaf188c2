#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cadrender/Renderer.h>
#include <memory>
#include <optional>

namespace previewer {

// The viewer's one window: the drawing fitted, wheel zoom about the cursor,
// drag to pan, double-click to fit again; a message instead when the file
// cannot be read.
class DrawingView : public QWidget {
  public:
    explicit DrawingView(const std::string& path);

    // Drawing units to widget pixels as shown now; empty message: a drawing is shown.
    const cadrender::Affine2& View() const { return m_view; }
    const QString& Message() const { return m_message; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

  private:
    void Fit();
    void Changed();
    // A zoom or pan step: drawn at once, or, for drawings slow to draw, first as
    // the last image moved and scaled and in full once the user pauses.
    void Moved();
    void Render(const QSize& pixels, qreal dpr);

    std::optional<cadrender::Scene> m_scene;
    QString m_message;
    cadrender::Affine2 m_view; // drawing -> widget pixels
    double m_fitScale = 1;
    bool m_userView = false; // zoomed or panned: keep it on resize
    bool m_dragging = false;
    QPoint m_dragFrom;
    cadrender::Affine2 m_dragView;
    QImage m_image;                 // the last rendering, reused until the view changes
    cadrender::Affine2 m_imageView; // the view m_image was drawn in
    bool m_stale = true;
    double m_renderMs = 0; // how long the last full drawing took
    QTimer m_settle;       // full drawing after a pause in zooming or panning
};

} // namespace previewer
