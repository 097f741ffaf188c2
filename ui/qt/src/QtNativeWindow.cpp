#include "QtNativeWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "QtConvert.h"

namespace ui::qt {

namespace {

Qt::WindowFlags FlagsFor(const NativeWindowParams& p) {
    // An owned window is a dialog to the window manager: only then is it marked
    // transient for its owner, kept above it and raised with it.
    Qt::WindowFlags flags = p.toolWindow ? Qt::Tool : p.parent ? Qt::Dialog : Qt::Window;
    if (p.frameless) flags |= Qt::FramelessWindowHint;
    return flags;
}

}  // namespace

QtNativeWindow::QtNativeWindow(NativeWindowSink* sink, const NativeWindowParams& p, bool x11)
    : m_widget(new WindowWidget(sink, p.frameless, FlagsFor(p))), m_x11(x11) {
    m_widget->setWindowTitle(ToQString(p.title));
    m_widget->setAcceptDrops(p.acceptDrops);
    if (!p.rect.IsEmpty()) m_widget->setGeometry(ToQRect(p.rect));
    // The owner is a window-manager hint only: a Qt parent would delete this
    // widget together with its owner, behind the UI layer's back.
    if (auto* owner = dynamic_cast<QtNativeWindow*>(p.parent); owner && owner->m_widget) {
        m_widget->winId();
        owner->m_widget->winId();
        m_widget->windowHandle()->setTransientParent(owner->m_widget->windowHandle());
    }
}

QtNativeWindow::~QtNativeWindow() {
    if (!m_widget) return;
    m_widget->Detach();
    if (m_captured) m_widget->releaseMouse();
    // Windows are often destroyed from inside one of their own events (a click
    // on a close button); Qt must finish that event first.
    if (m_widget->InEvent()) {
        m_widget->hide();
        m_widget->deleteLater();
    } else {
        delete m_widget.data();
    }
}

void QtNativeWindow::SetTitle(const std::string& title) { m_widget->setWindowTitle(ToQString(title)); }

std::string QtNativeWindow::GetTitle() const { return FromQString(m_widget->windowTitle()); }

void QtNativeWindow::SetGeometry(const Rect& screenRect) { m_widget->setGeometry(ToQRect(screenRect)); }

Rect QtNativeWindow::GetGeometry() const { return FromQRect(m_widget->geometry()); }

void QtNativeWindow::SetMinimumSize(Size s) { m_widget->setMinimumSize(s.cx, s.cy); }

void QtNativeWindow::Show(ShowCommand cmd) {
    switch (cmd) {
        case ShowCommand::Hide: m_widget->hide(); break;
        case ShowCommand::Show: m_widget->show(); break;
        case ShowCommand::ShowNormal:
        case ShowCommand::Restore: m_widget->showNormal(); break;
        case ShowCommand::Minimize: m_widget->showMinimized(); break;
        case ShowCommand::Maximize: m_widget->showMaximized(); break;
    }
}

bool QtNativeWindow::IsVisible() const { return m_widget->isVisible(); }

bool QtNativeWindow::IsMinimized() const { return m_widget->isMinimized(); }

bool QtNativeWindow::IsMaximized() const { return m_widget->isMaximized(); }

void QtNativeWindow::SetEnabled(bool enabled) { m_widget->setEnabled(enabled); }

void QtNativeWindow::Invalidate(const Rect& r) {
    if (!r.IsEmpty()) m_widget->update(ToQRect(r));
}

void QtNativeWindow::SetIconPng(const std::vector<std::uint8_t>& png) {
    QPixmap pixmap;
    if (pixmap.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG")) m_widget->setWindowIcon(QIcon(pixmap));
}

void QtNativeWindow::Activate() {
    m_widget->raise();
    m_widget->activateWindow();
}

void QtNativeWindow::CaptureMouse(bool capture) {
    if (!capture) {
        if (m_captured) m_widget->releaseMouse();
        m_captured = false;
        return;
    }
    // While a button is held Qt's implicit grab already sends every mouse event
    // here; an explicit X pointer grab on top would only risk outliving the
    // press (a popup opened from the press could then not be clicked).
    if (m_captured || QGuiApplication::mouseButtons() != Qt::NoButton || !m_widget->isVisible()) return;
    m_widget->grabMouse();
    m_captured = true;
}

std::uintptr_t QtNativeWindow::NativeId() const {
    return m_x11 ? static_cast<std::uintptr_t>(m_widget->winId()) : 0;
}

bool QtNativeWindow::SaveScreenshot(const std::string& path) {
    const QString file = ToQString(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Another process's window paints only on the screen, never into our
    // widget: with one inside, the screen's pixels are what the user sees.
    if (m_embedded && m_widget->isVisible()) {
        if (QScreen* screen = m_widget->screen()) return screen->grabWindow(m_widget->winId()).save(file, "PNG");
    }
    QPixmap shot = m_widget->grab();
    // A tooltip is a window of its own: the picture shows it over this one, as the
    // user sees it.
    if (QToolTip::isVisible()) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowType() != Qt::ToolTip || !w->isVisible()) continue;
            QPainter painter(&shot);
            w->render(&painter, w->mapToGlobal(QPoint(0, 0)) - m_widget->mapToGlobal(QPoint(0, 0)));
        }
    }
    return shot.save(file, "PNG");
}

void QtNativeWindow::SetToolTip(const std::string& text, Point at) {
    const QString tip = ToQString(text);
    if (tip == m_widget->toolTip()) return;
    // Qt shows the widget's tooltip once the pointer rests; one still showing
    // belongs to the control the pointer has left.
    if (QToolTip::isVisible()) QToolTip::hideText();
    m_widget->setToolTip(tip);
    if (tip.isEmpty() || at.x < 0) return;
    // Qt notices a rest only of the real pointer; after the same delay the tooltip
    // shows where the window was told the pointer is, unless Qt has shown it.
    const int delay = m_widget->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    QTimer::singleShot(delay, m_widget, [widget = m_widget, tip, at] {
        if (!widget || !widget->isVisible() || widget->toolTip() != tip || QToolTip::isVisible()) return;
        QToolTip::showText(widget->mapToGlobal(QPoint(at.x, at.y)), tip, widget);
    });
}

void QtNativeWindow::SetCursorShape(CursorShape shape) { m_widget->SetClientCursor(shape); }

bool QtNativeWindow::EmbedForeign(std::uintptr_t foreignId, const Rect& clientRect) {
    if (!m_x11 || foreignId == 0) return false;
    QWindow* foreign = QWindow::fromWinId(static_cast<WId>(foreignId));
    if (!foreign) return false;
    // The container re-parents the foreign window into ours; inside another
    // window it has no frame and no caption of its own.
    QWidget* container = QWidget::createWindowContainer(foreign, m_widget);
    container->setGeometry(ToQRect(clientRect));
    container->show();
    foreign->show();
    m_embedded = true;
    m_widget->update();
    return true;
}

}  // namespace ui::qt
