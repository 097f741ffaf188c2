#include "WindowWidget.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Guarded.h"
#include "KeyMap.h"
#include "QtConvert.h"
#include "QtRenderer.h"

namespace ui::qt {

namespace {

std::optional<MouseButton> ToButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return MouseButton::Left;
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

Qt::Edges EdgesOf(HitArea a) {
    switch (a) {
        case HitArea::Left: return Qt::LeftEdge;
        case HitArea::Right: return Qt::RightEdge;
        case HitArea::Top: return Qt::TopEdge;
        case HitArea::Bottom: return Qt::BottomEdge;
        case HitArea::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
        case HitArea::TopRight: return Qt::TopEdge | Qt::RightEdge;
        case HitArea::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
        case HitArea::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
        default: return {};
    }
}

CursorShape BorderCursor(HitArea a) {
    switch (a) {
        case HitArea::Left:
        case HitArea::Right: return CursorShape::SizeWE;
        case HitArea::Top:
        case HitArea::Bottom: return CursorShape::SizeNS;
        case HitArea::TopLeft:
        case HitArea::BottomRight: return CursorShape::SizeNWSE;
        case HitArea::TopRight:
        case HitArea::BottomLeft: return CursorShape::SizeNESW;
        default: return CursorShape::Arrow;
    }
}

Qt::CursorShape ToQtCursor(CursorShape c) {
    switch (c) {
        case CursorShape::Hand: return Qt::PointingHandCursor;
        case CursorShape::IBeam: return Qt::IBeamCursor;
        case CursorShape::SizeWE: return Qt::SizeHorCursor;
        case CursorShape::SizeNS: return Qt::SizeVerCursor;
        case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
        case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
        default: return Qt::ArrowCursor;
    }
}

// Local paths of the dropped file URLs, in the order of the drop, without the
// trailing "/" that file managers put after folders.
std::vector<std::string> LocalPaths(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        QString path = url.toLocalFile();
        while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
        if (!path.isEmpty()) paths.push_back(FromQString(path));
    }
    return paths;
}

// Modifier keys travel as flags of the other keys' events.
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Keys also produce their characters; control characters (Enter, Tab,
// Ctrl+letter) reach the sink as keys only.
QString PrintableText(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f) out += c;
    }
    return out;
}

}  // namespace

WindowWidget::WindowWidget(NativeWindowSink* sink, bool frameless, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), m_sink(sink), m_frameless(frameless) {
    setAttribute(Qt::WA_InputMethodEnabled);
    // Skinned windows show their tooltips whether or not they are active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool WindowWidget::event(QEvent* e) {
    // This event deletes the widget: nothing of it may be touched afterwards.
    if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);
    ++m_eventDepth;
    bool handled = true;
    RunGuarded("a window event", [&] { handled = QWidget::event(e); });
    --m_eventDepth;
    return handled;
}

// Tab belongs to the window's own controls, not to Qt's focus chain.
bool WindowWidget::focusNextPrevChild(bool) { return false; }

void WindowWidget::paintEvent(QPaintEvent* e) {
    if (!m_sink) return;
    QPainter painter(this);
    QtRenderer renderer(painter);
    m_sink->OnNativePaint(renderer, FromQRect(e->rect()));
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
    if (m_sink) m_sink->OnNativeResize(Size{e->size().width(), e->size().height()});
}

bool WindowWidget::BeginFrameDrag(const QPoint& local, const QPoint& global) {
    if (!m_frameless || !m_sink) return false;
    const HitArea area = m_sink->OnNativeHitTest(FromQPoint(local));
    if (area == HitArea::Client) return false;
    QWindow* window = windowHandle();
    const bool bySystem =
        window && (area == HitArea::Caption ? window->startSystemMove() : window->startSystemResize(EdgesOf(area)));
    if (!bySystem) {
        m_dragArea = area;
        m_dragStart = global;
        m_dragGeometry = geometry();
    }
    return true;
}

void WindowWidget::ContinueFrameDrag(const QPoint& global) {
    const QPoint d = global - m_dragStart;
    QRect g = m_dragGeometry;
    if (m_dragArea == HitArea::Caption) {
        move(g.topLeft() + d);
        return;
    }
    const Qt::Edges edges = EdgesOf(m_dragArea);
    const QSize minimum = minimumSize().expandedTo(QSize(1, 1));
    if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge) g.setRight(std::max(g.right() + d.x(), g.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimum.height() - 1));
    setGeometry(g);
}

void WindowWidget::SetClientCursor(CursorShape shape) {
    m_clientCursor = shape;
    if (!m_overBorder) setCursor(ToQtCursor(shape));
}

void WindowWidget::UpdateFrameCursor(const QPoint& local) {
    if (!m_frameless || !m_sink) return;
    const HitArea area = m_sink->OnNativeHitTest(FromQPoint(local));
    m_overBorder = area != HitArea::Client && area != HitArea::Caption;
    setCursor(ToQtCursor(m_overBorder ? BorderCursor(area) : m_clientCursor));
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint local = e->position().toPoint();
    if (e->button() == Qt::LeftButton && BeginFrameDrag(local, e->globalPosition().toPoint())) return;
    const auto button = ToButton(e->button());
    if (m_sink && button) m_sink->OnNativeMouseDown(FromQPoint(local), *button, ToModifiers(e->modifiers()), false);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint local = e->position().toPoint();
    if (!m_sink) return;
    if (m_frameless && e->button() == Qt::LeftButton) {
        const HitArea area = m_sink->OnNativeHitTest(FromQPoint(local));
        if (area == HitArea::Caption) {
            m_sink->OnNativeCaptionDoubleClick();
            return;
        }
        if (area != HitArea::Client) return;
    }
    if (const auto button = ToButton(e->button()))
        m_sink->OnNativeMouseDown(FromQPoint(local), *button, ToModifiers(e->modifiers()), true);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (m_dragArea != HitArea::Client) {
        if (e->button() == Qt::LeftButton) m_dragArea = HitArea::Client;
        return;
    }
    const auto button = ToButton(e->button());
    if (m_sink && button)
        m_sink->OnNativeMouseUp(FromQPoint(e->position().toPoint()), *button, ToModifiers(e->modifiers()));
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    // A release that went elsewhere (the window was disabled meanwhile) ends the drag too.
    if (m_dragArea != HitArea::Client && !(e->buttons() & Qt::LeftButton)) m_dragArea = HitArea::Client;
    if (m_dragArea != HitArea::Client) {
        ContinueFrameDrag(e->globalPosition().toPoint());
        return;
    }
    const QPoint local = e->position().toPoint();
    if (e->buttons() == Qt::NoButton) UpdateFrameCursor(local);
    if (m_sink) m_sink->OnNativeMouseMove(FromQPoint(local), ToModifiers(e->modifiers()));
}

void WindowWidget::leaveEvent(QEvent*) {
    if (m_sink) m_sink->OnNativeMouseLeave();
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (m_sink && delta != 0)
        m_sink->OnNativeWheel(FromQPoint(e->position().toPoint()), delta, ToModifiers(e->modifiers()));
    e->accept();
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    if (!m_sink || IsModifierKey(e->key())) return;
    m_sink->OnNativeKey(ToKey(e->key()), true, ToModifiers(e->modifiers()));
    const QString text = PrintableText(e->text());
    if (m_sink && !text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        m_sink->OnNativeText(FromQString(text));
}

void WindowWidget::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its key-down only, as the UI layer expects.
    if (m_sink && !e->isAutoRepeat() && !IsModifierKey(e->key())) m_sink->OnNativeKey(ToKey(e->key()), false, ToModifiers(e->modifiers()));
}

void WindowWidget::inputMethodEvent(QInputMethodEvent* e) {
    if (m_sink && !e->commitString().isEmpty()) m_sink->OnNativeText(FromQString(e->commitString()));
    e->accept();
}

void WindowWidget::focusInEvent(QFocusEvent*) {
    if (m_sink) m_sink->OnNativeFocus(true);
}

void WindowWidget::focusOutEvent(QFocusEvent*) {
    if (m_sink) m_sink->OnNativeFocus(false);
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!LocalPaths(e->mimeData()).empty()) e->acceptProposedAction();
}

void WindowWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!LocalPaths(e->mimeData()).empty()) e->acceptProposedAction();
}

void WindowWidget::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths = LocalPaths(e->mimeData());
    if (paths.empty()) return;
    e->acceptProposedAction();
    if (m_sink) m_sink->OnNativeDrop(paths, FromQPoint(e->position().toPoint()));
}

void WindowWidget::closeEvent(QCloseEvent* e) {
    // The window decides (it may ask the user first); Qt must not close it.
    e->ignore();
    if (m_sink) m_sink->OnNativeCloseRequest();
}

void WindowWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && m_sink) m_sink->OnNativeStateChanged(isMinimized(), isMaximized());
}

}  // namespace ui::qt
