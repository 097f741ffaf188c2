// The UI layer's windows on the Qt host: a skin painted into real pixels,
// clicks turned into notifications, modal loops and caption drags.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <QFile>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QtNativeWindow.h"
#include "QtTestSupport.h"
#include "ui/Scenario.h"
#include "ui/SkinArchive.h"
#include "ui/Window.h"

namespace uiqt_test {
namespace {

std::vector<std::uint8_t> Png(const QColor& colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Caption strip 0-30, label 30-70, then a red button (0-80) and a green
// image (80-140) at 70-110.
void InstallSkin() {
    const std::string main = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="240,160" caption="0,0,0,30" sizebox="4,4,4,4" mininfo="200,120">
  <Font id="0" name="微软雅黑" size="16" default="true"/>
  <VerticalLayout bkcolor="#FFFFFFFF">
    <Control name="strip" height="30" bkcolor="#FF2D8CF0"/>
    <Label name="lbl" text="转换完成" height="40" textcolor="#FF000000" align="center"/>
    <HorizontalLayout height="40">
      <Button name="btn_go" width="80" bkcolor="#FFFF0000"/>
      <Control name="img" width="60" bkimage="green.png"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";
    std::map<std::string, std::vector<std::uint8_t>> entries = {
        {"main.xml", Text(main)}, {"green.png", Png(QColor(0, 255, 0))}};
    const auto zip = ui::SkinArchive::Pack(entries);
    ASSERT_TRUE(ui::SkinArchive::SetResourceZip(zip.data(), zip.size()));
}

class SkinnedWindow final : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "UiQtTestWnd"; }
    std::string GetSkinFile() override { return "main.xml"; }
    void Notify(ui::Notification& msg) override {
        notified.push_back(msg.type + ":" + (msg.sender ? msg.sender->GetName() : std::string()));
        ui::Window::Notify(msg);
    }
    std::vector<std::string> notified;
};

class UiWindowOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSkin();
        ASSERT_TRUE(window.Create(nullptr, "Quillon", ui::kStyleVisible | ui::kStylePopup, 0, 100, 100, 240, 160));
        RunFor([] { return false; }, 30);
    }
    QWidget* Widget(ui::Window& w) { return static_cast<ui::qt::QtNativeWindow*>(w.GetNative())->Widget(); }
    SkinnedWindow window;
};

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 && std::abs(qBlue(a) - qBlue(b)) < 8;
}

TEST_F(UiWindowOnQt, TheSkinIsPaintedIntoTheScreenshot) {
    const std::string path = ScreenshotPath("uiqt_skinned_window.png");
    ASSERT_TRUE(window.GetNative()->SaveScreenshot(path));
    const QImage shot = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    // The screenshot has device pixels: logical ones times the scale (QT_SCALE_FACTOR).
    const qreal scale = Widget(window)->devicePixelRatioF();
    auto at = [&](int x, int y) { return shot.pixel(qRound(x * scale), qRound(y * scale)); };
    ASSERT_EQ(shot.size(), QSize(qRound(240 * scale), qRound(160 * scale)));
    EXPECT_TRUE(Near(at(120, 15), qRgb(0x2D, 0x8C, 0xF0)));
    EXPECT_TRUE(Near(at(5, 75), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(at(110, 90), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(at(200, 140), qRgb(255, 255, 255)));
    int ink = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 0; x < 240; ++x) ink += qGray(at(x, y)) < 100;
    EXPECT_GT(ink, 50) << "the label's Chinese text is drawn";
}

TEST_F(UiWindowOnQt, AClickOnAButtonNotifiesTheWindow) {
    QTest::mouseClick(Widget(window), Qt::LeftButton, {}, QPoint(40, 90));
    RunFor([&] { return !window.notified.empty(); }, 1000);
    EXPECT_NE(std::find(window.notified.begin(), window.notified.end(), "click:btn_go"), window.notified.end());
}

TEST_F(UiWindowOnQt, DraggingTheCaptionMovesTheWindow) {
    const ui::Rect before = window.GetWindowRect();
    QTest::mousePress(Widget(window), Qt::LeftButton, {}, QPoint(120, 10));
    QTest::mouseMove(Widget(window), QPoint(150, 25));
    QTest::mouseRelease(Widget(window), Qt::LeftButton, {}, QPoint(150, 25));
    const ui::Rect after = window.GetWindowRect();
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 15);
}

// The scenario driver runs on the Qt host as on the headless one: its waits
// and sleeps ride on the host's timers, its screenshot on real pixels.
TEST_F(UiWindowOnQt, AScenarioRunsAgainstTheLiveWindow) {
    const std::string shot = ScreenshotPath("uiqt_scenario.png");
    QFile::remove(QString::fromStdString(shot));
    const std::string script = "expect lbl text 转换完成\n"
                               "hover btn_go\n"
                               "click btn_go\n"
                               "sleep 30\n"
                               "expect strip pos 0,0,240,30\n"
                               "screenshot " + shot + "\n";
    std::ostringstream out;
    ui::ResetScenario();
    ASSERT_TRUE(ui::StartScenario(script, &window, &out));
    EXPECT_TRUE(RunFor([] { return ui::ScenarioFinished(); }, 10000)) << out.str();
    EXPECT_NE(out.str().find("scenario: 6 passed, 0 failed"), std::string::npos) << out.str();
    EXPECT_NE(std::find(window.notified.begin(), window.notified.end(), "click:btn_go"), window.notified.end());
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull());
    ui::ResetScenario();
}

TEST_F(UiWindowOnQt, AModalChildDisablesItsOwnerUntilItCloses) {
    SkinnedWindow child;
    ASSERT_TRUE(child.Create(&window, "child", ui::kStyleVisible | ui::kStylePopup, 0, 150, 150, 240, 160));
    bool ownerDisabledMeanwhile = false;
    TestHost().Post([&] {
        ownerDisabledMeanwhile = !Widget(window)->isEnabled();
        child.Close(7);
    });
    EXPECT_EQ(child.ShowModal(), 7);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(Widget(window)->isEnabled());
}

}  // namespace
}  // namespace uiqt_test
