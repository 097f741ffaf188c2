#pragma once
// The QWidget behind one top-level window: it forwards Qt's events to the
// window's sink and moves or resizes frameless windows from their caption and
// borders.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "ui/Host.h"

namespace ui::qt {

class WindowWidget final : public QWidget {
public:
    WindowWidget(NativeWindowSink* sink, bool frameless, Qt::WindowFlags flags);

    // After Detach the sink hears nothing more (its window is going away).
    void Detach() { m_sink = nullptr; }
    // True while one of this widget's events is being handled.
    bool InEvent() const { return m_eventDepth > 0; }
    // The pointer shape the window wants where it is not over a resize border.
    void SetClientCursor(CursorShape shape);

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Starts moving or resizing for a press on a non-client area; false for the client area.
    bool BeginFrameDrag(const QPoint& local, const QPoint& global);
    void ContinueFrameDrag(const QPoint& global);
    void UpdateFrameCursor(const QPoint& local);

    NativeWindowSink* m_sink;
    bool m_frameless;
    int m_eventDepth = 0;
    CursorShape m_clientCursor = CursorShape::Arrow;
    bool m_overBorder = false;
    // Our own move/resize, where the window system offers none (no window
    // manager, the offscreen platform).
    HitArea m_dragArea = HitArea::Client;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};

}  // namespace ui::qt
