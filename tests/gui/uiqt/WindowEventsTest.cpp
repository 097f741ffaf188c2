// What reaches a window's sink from Qt's events, and how frameless windows
// move and resize.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QImage>
#include <QWindow>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include <filesystem>
#include <stdexcept>

#include "QtNativeWindow.h"
#include "QtTestSupport.h"

namespace uiqt_test {
namespace {

using ui::HitArea;

class QtHostWindow : public ::testing::Test {
protected:
    void Open(bool frameless = true, bool acceptDrops = false) {
        ui::NativeWindowParams params;
        params.title = "测试窗口";
        params.rect = {200, 150, 520, 390};
        params.frameless = frameless;
        params.acceptDrops = acceptDrops;
        window = TestHost().CreateNativeWindow(&sink, params);
        window->Show(ui::ShowCommand::Show);
        RunFor([] { return false; }, 20);
        sink.events.clear();
    }
    QWidget* Widget() const { return static_cast<ui::qt::QtNativeWindow&>(*window).Widget(); }

    RecordingSink sink;
    std::unique_ptr<ui::NativeWindow> window;
};

TEST_F(QtHostWindow, DropsDeliverLocalPathsInOrderAsUtf8) {
    Open(true, true);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/图纸 一.dwg")), QUrl(QStringLiteral("https://example.org/x.dwg")),
                  QUrl::fromLocalFile(QStringLiteral("/data/目录/")), QUrl::fromLocalFile(QStringLiteral("/data/b.DXF"))});
    QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &drop);
    EXPECT_EQ(sink.droppedPaths, (std::vector<std::string>{"/data/图纸 一.dwg", "/data/目录", "/data/b.DXF"}));
    EXPECT_TRUE(sink.Saw("drop 30,40"));
}

TEST_F(QtHostWindow, CloseRequestsGoToTheSinkAndLeaveTheWindowOpen) {
    Open();
    EXPECT_FALSE(Widget()->close());
    EXPECT_EQ(sink.events, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(QtHostWindow, MouseButtonsMovesWheelAndLeaveReachTheSink) {
    Open();
    QTest::mouseMove(Widget(), QPoint(50, 60));
    QTest::mousePress(Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 60));
    QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(51, 61));
    QTest::mouseDClick(Widget(), Qt::RightButton, {}, QPoint(70, 80));
    QWheelEvent wheel(QPointF(20, 30), QPointF(Widget()->mapToGlobal(QPoint(20, 30))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget(), &wheel);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Widget(), &leave);
    EXPECT_TRUE(sink.Saw("move 50,60"));
    EXPECT_TRUE(sink.Saw("down 50,60 L dbl=0 mod=1"));
    EXPECT_TRUE(sink.Saw("up 51,61 L"));
    EXPECT_TRUE(sink.Saw("down 70,80 R dbl=1"));
    EXPECT_TRUE(sink.Saw("wheel 20,30 -120"));
    EXPECT_EQ(sink.events.back(), "leave");
}

TEST_F(QtHostWindow, KeysIncludingTabReachTheSinkWithTheirText) {
    Open();
    QTest::keyClick(Widget(), Qt::Key_Tab);
    QTest::keyClick(Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(Widget(), Qt::Key_A);
    QTest::keyClick(Widget(), Qt::Key_Return);
    QTest::keyClick(Widget(), Qt::Key_A, Qt::ControlModifier);
    const int tab = static_cast<int>(ui::Key::Tab), enter = static_cast<int>(ui::Key::Enter),
              other = static_cast<int>(ui::Key::Other);
    const std::vector<std::string> expected = {
        "key " + std::to_string(tab) + " down mod=0",   "key " + std::to_string(tab) + " up mod=0",
        "key " + std::to_string(tab) + " down mod=1",   "key " + std::to_string(tab) + " up mod=1",
        "key " + std::to_string(other) + " down mod=0", "text a",
        "key " + std::to_string(other) + " up mod=0",   "key " + std::to_string(enter) + " down mod=0",
        "key " + std::to_string(enter) + " up mod=0",   "key " + std::to_string(other) + " down mod=2",
        "key " + std::to_string(other) + " up mod=2",
    };
    EXPECT_EQ(sink.events, expected);
}

TEST_F(QtHostWindow, DisabledWindowsHearNoInput) {
    Open();
    window->SetEnabled(false);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(Widget(), Qt::Key_A);
    EXPECT_FALSE(sink.Saw("down"));
    EXPECT_FALSE(sink.Saw("key"));
    window->SetEnabled(true);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(sink.Saw("down 10,10"));
}

TEST_F(QtHostWindow, CaptionDragMovesAFramelessWindowWithoutClicking) {
    Open();
    sink.hitTest = [](ui::Point p) { return p.y < 30 ? HitArea::Caption : HitArea::Client; };
    const ui::Rect before = window->GetGeometry();
    QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(Widget(), QPoint(150, 30));
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, QPoint(150, 30));
    const ui::Rect after = window->GetGeometry();
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 20);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_FALSE(sink.Saw("down"));
    EXPECT_FALSE(sink.Saw("up"));
    QTest::mouseDClick(Widget(), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(sink.Saw("caption dblclick"));
    EXPECT_FALSE(sink.Saw("down"));
}

TEST_F(QtHostWindow, BorderDragResizesButNotBelowTheMinimumSize) {
    Open();
    window->SetMinimumSize({200, 150});
    sink.hitTest = [](ui::Point p) { return p.x >= 310 && p.y >= 230 ? HitArea::BottomRight : HitArea::Client; };
    const ui::Rect before = window->GetGeometry();
    QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(315, 235));
    QTest::mouseMove(Widget(), QPoint(355, 255));
    const ui::Rect grown = window->GetGeometry();
    QTest::mouseMove(Widget(), QPoint(0, 0));
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, QPoint(0, 0));
    const ui::Rect shrunk = window->GetGeometry();
    EXPECT_EQ(grown, (ui::Rect{before.left, before.top, before.right + 40, before.bottom + 20}));
    EXPECT_EQ(shrunk, (ui::Rect{before.left, before.top, before.left + 200, before.top + 150}));
    EXPECT_TRUE(sink.Saw("resize 360x260"));
}

TEST_F(QtHostWindow, FramedWindowsLeaveMovingToTheWindowManager) {
    Open(false);
    sink.hitTest = [](ui::Point) { return HitArea::Caption; };
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(sink.Saw("down 100,10"));
}

TEST_F(QtHostWindow, StateChangesReachTheSink) {
    Open();
    window->Show(ui::ShowCommand::Minimize);
    EXPECT_TRUE(window->IsMinimized());
    window->Show(ui::ShowCommand::Maximize);
    EXPECT_TRUE(window->IsMaximized());
    window->Show(ui::ShowCommand::Restore);
    EXPECT_FALSE(window->IsMaximized());
    EXPECT_TRUE(sink.Saw("state min=1 max=0"));
    EXPECT_TRUE(sink.Saw("state min=0 max=1"));
    EXPECT_EQ(sink.events.back(), "state min=0 max=0");
    window->Show(ui::ShowCommand::Hide);
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(QtHostWindow, AWindowMayBeDestroyedFromInsideItsOwnEvent) {
    Open();
    sink.onMouseDown = [&] { window.reset(); };
    QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(window);
    RunFor([] { return false; }, 20);  // the widget itself goes once its event is over
    EXPECT_EQ(sink.events, (std::vector<std::string>{"down 10,10 L dbl=0 mod=0"}));
}

TEST_F(QtHostWindow, AThrowingHandlerLeavesTheWindowWorking) {
    Open();
    sink.onMouseDown = [] { throw std::runtime_error("handler failed"); };
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    sink.onMouseDown = nullptr;
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(sink.Saw("down 20,20"));
    EXPECT_TRUE(sink.Saw("up 20,20"));
}

TEST_F(QtHostWindow, InvalidatedAreasArePaintedAgain) {
    int paints = 0;
    sink.paint = [&](ui::Renderer&) { ++paints; };
    Open();
    const int before = paints;
    window->Invalidate({10, 10, 20, 20});
    EXPECT_TRUE(RunFor([&] { return paints > before; }, 2000));
    const int after = paints;
    window->Invalidate({5, 5, 5, 30});  // empty: nothing to paint
    RunFor([] { return false; }, 50);
    EXPECT_EQ(paints, after);
}

TEST_F(QtHostWindow, FocusChangesReachTheSink) {
    Open();
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(Widget(), &in);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(Widget(), &out);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"focus in", "focus out"}));
}

TEST_F(QtHostWindow, AnOwnedWindowStaysAboveItsOwnerWithoutBelongingToIt) {
    Open();
    RecordingSink childSink;
    ui::NativeWindowParams params;
    params.rect = {250, 200, 450, 300};
    params.parent = window.get();
    params.toolWindow = true;
    auto child = TestHost().CreateNativeWindow(&childSink, params);
    QWidget* childWidget = static_cast<ui::qt::QtNativeWindow&>(*child).Widget();
    EXPECT_EQ(childWidget->windowHandle()->transientParent(), Widget()->windowHandle());
    EXPECT_EQ(childWidget->parentWidget(), nullptr);
    EXPECT_TRUE(childWidget->windowFlags() & Qt::Tool);
    EXPECT_TRUE(childWidget->windowFlags() & Qt::FramelessWindowHint);
    // The owner may go first; the owned window lives on until its own end.
    window.reset();
    child->Show(ui::ShowCommand::Show);
    EXPECT_TRUE(child->IsVisible());
}

TEST_F(QtHostWindow, ThePointerShapeFollowsTheWindowExceptOverResizeBorders) {
    Open();
    sink.hitTest = [](ui::Point p) { return p.x >= 310 ? HitArea::Right : HitArea::Client; };
    auto moveTo = [&](QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, Widget()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &move);
    };
    window->SetCursorShape(ui::CursorShape::Hand);
    EXPECT_EQ(Widget()->cursor().shape(), Qt::PointingHandCursor);
    moveTo(QPoint(315, 100));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::SizeHorCursor);
    window->SetCursorShape(ui::CursorShape::IBeam);  // the control below changed meanwhile
    EXPECT_EQ(Widget()->cursor().shape(), Qt::SizeHorCursor);
    moveTo(QPoint(100, 100));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(QtHostWindow, TheToolTipIsShownWhenThePointerRests) {
    Open();
    window->SetToolTip("退出");
    EXPECT_EQ(Widget()->toolTip().toStdString(), "退出");
    QHelpEvent rest(QEvent::ToolTip, QPoint(20, 20), Widget()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(Widget(), &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "退出");
    window->SetToolTip("");  // Qt lets a tooltip fade out
    EXPECT_TRUE(RunFor([] { return !QToolTip::isVisible(); }, 2000));
    EXPECT_TRUE(Widget()->toolTip().isEmpty());
}

TEST_F(QtHostWindow, ATooltipToldWhereThePointerRestsShowsThereAndInTheScreenshot) {
    Open();
    const std::string plain = (std::filesystem::temp_directory_path() / "quillon_tip_plain.png").string();
    const std::string shown = (std::filesystem::temp_directory_path() / "quillon_tip_shown.png").string();
    ASSERT_TRUE(window->SaveScreenshot(plain));
    // No real pointer rests here: the window shows the tooltip itself, after the delay.
    window->SetToolTip("转换程序异常退出 (signal 11)", {40, 40});
    EXPECT_FALSE(QToolTip::isVisible());
    ASSERT_TRUE(RunFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text().toStdString(), "转换程序异常退出 (signal 11)");
    ASSERT_TRUE(window->SaveScreenshot(shown));
    EXPECT_NE(QImage(QString::fromStdString(plain)), QImage(QString::fromStdString(shown)));
    window->SetToolTip("");
    EXPECT_TRUE(RunFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(QtHostWindow, TitleGeometryAndOffscreenIdentity) {
    Open();
    EXPECT_EQ(window->GetTitle(), "测试窗口");
    window->SetTitle("Quillon");
    EXPECT_EQ(window->GetTitle(), "Quillon");
    window->SetGeometry({10, 20, 110, 220});
    EXPECT_EQ(window->GetGeometry(), (ui::Rect{10, 20, 110, 220}));
    // No X11 here: no window id, nothing to find or embed.
    EXPECT_EQ(window->NativeId(), 0u);
    EXPECT_EQ(TestHost().FindTopLevelWindowOfProcess(getpid()), 0u);
    EXPECT_FALSE(TestHost().EmbedForeignWindow(window.get(), 0x400001, {0, 0, 10, 10}));
    EXPECT_FALSE(TestHost().WorkArea().IsEmpty());
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    window->SetIconPng(std::vector<std::uint8_t>(png.begin(), png.end()));
    EXPECT_FALSE(Widget()->windowIcon().isNull());
}

}  // namespace
}  // namespace uiqt_test
