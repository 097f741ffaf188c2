// Painting a window through the renderer and checking its screenshot pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <fstream>
#include <iterator>

#include "QtNativeWindow.h"
#include "QtRenderer.h"
#include "QtTestSupport.h"
#include "FileContents.h"

using test_support::ReadBytes;

namespace uiqt_test {
namespace {

constexpr ui::Color kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00,
                    kBlack = 0xFF000000, kMagenta = 0xFFFF00FF;

std::shared_ptr<ui::Image> GreenFrameGif() {
    return TestHost().DecodeImage(ReadBytes(std::string(QUILLON_SOURCE_DIR) + "/tests/gui/uiqt/data/three_frames.gif"));
}

// One of each primitive at known places of a 200 x 120 client area.
void PaintScene(ui::Renderer& r, const ui::Image& gif) {
    r.FillRect({0, 0, 200, 120}, kWhite);
    r.FillRect({10, 10, 40, 40}, kRed);
    r.FillRoundRect({60, 10, 120, 50}, 12, 12, kBlue);
    r.DrawRect({130, 10, 170, 50}, 2, kGreen);
    r.DrawLine({10, 60}, {100, 60}, 1, kBlack);
    r.PushClip({10, 70, 50, 80});
    r.FillRect({0, 0, 200, 120}, kMagenta);
    r.PopClip();
    r.DrawText({60, 65, 200, 115}, "转换完成", ui::FontSpec{"微软雅黑", 20}, kBlack,
               ui::kSingleLine | ui::kAlignVCenter);
    r.FillRect({180, 100, 190, 110}, 0x80000000);
    r.DrawImage(gif, 1, {0, 0, 4, 3}, {10, 90, 30, 110});
}

QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
bool Is(const QImage& img, int x, int y, ui::Color c) { return img.pixel(x, y) == (c | 0xFF000000u) && (c >> 24) == 0xFF; }

int DarkPixels(const QImage& img, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) dark += qGray(img.pixel(x, y)) < 100;
    return dark;
}

TEST(QtHostRender, ScreenshotShowsEveryPrimitiveWhereItWasDrawn) {
    auto gif = GreenFrameGif();
    ASSERT_TRUE(gif);
    RecordingSink sink;
    sink.paint = [&](ui::Renderer& r) { PaintScene(r, *gif); };
    ui::NativeWindowParams params;
    params.title = "render";
    params.rect = {100, 100, 300, 220};
    auto window = TestHost().CreateNativeWindow(&sink, params);
    window->Show(ui::ShowCommand::Show);
    if (static_cast<ui::qt::QtNativeWindow&>(*window).Widget()->devicePixelRatioF() != 1.0)
        GTEST_SKIP() << "pixel positions are checked at scale 1; the scaled case has its own test";
    const std::string path = ScreenshotPath("uiqt_render.png");
    QFile::remove(QString::fromStdString(path));
    ASSERT_TRUE(window->SaveScreenshot(path));
    QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(shot.size(), QSize(200, 120));
    shot = shot.convertToFormat(QImage::Format_RGB32);

    // Rectangles: right and bottom edges are exclusive.
    EXPECT_TRUE(Is(shot, 10, 10, kRed));
    EXPECT_TRUE(Is(shot, 39, 39, kRed));
    EXPECT_TRUE(Is(shot, 40, 40, kWhite));
    // Round rectangle: solid inside, background beyond the corner arc, blended
    // pixels on the arc (antialiasing).
    EXPECT_TRUE(Is(shot, 90, 30, kBlue));
    EXPECT_TRUE(Is(shot, 60, 10, kWhite));
    EXPECT_TRUE(Is(shot, 60, 30, kBlue));
    int blended = 0;
    for (int y = 10; y < 22; ++y)
        for (int x = 60; x < 72; ++x) {
            const QColor c = At(shot, x, y);
            blended += c.blue() == 255 && c.red() > 10 && c.red() < 245;
        }
    EXPECT_GE(blended, 4) << "the corner arc is antialiased";
    // A 2-pixel border inside its rectangle.
    EXPECT_TRUE(Is(shot, 130, 10, kGreen));
    EXPECT_TRUE(Is(shot, 131, 11, kGreen));
    EXPECT_TRUE(Is(shot, 132, 12, kWhite));
    EXPECT_TRUE(Is(shot, 169, 49, kGreen));
    EXPECT_TRUE(Is(shot, 168, 30, kGreen));
    EXPECT_TRUE(Is(shot, 167, 30, kWhite));
    EXPECT_TRUE(Is(shot, 170, 50, kWhite));
    // A 1-pixel line covers exactly one row, up to (not including) its end.
    EXPECT_TRUE(Is(shot, 10, 60, kBlack));
    EXPECT_TRUE(Is(shot, 99, 60, kBlack));
    EXPECT_TRUE(Is(shot, 50, 59, kWhite));
    EXPECT_TRUE(Is(shot, 50, 61, kWhite));
    EXPECT_TRUE(Is(shot, 100, 60, kWhite));
    // The clip holds the fill to its rectangle.
    EXPECT_TRUE(Is(shot, 10, 70, kMagenta));
    EXPECT_TRUE(Is(shot, 49, 79, kMagenta));
    EXPECT_TRUE(Is(shot, 50, 75, kWhite));
    EXPECT_TRUE(Is(shot, 5, 75, kWhite));
    EXPECT_TRUE(Is(shot, 20, 80, kWhite));
    // CJK text draws ink inside its box, none beside it.
    EXPECT_GT(DarkPixels(shot, QRect(60, 65, 140, 50)), 60);
    EXPECT_EQ(DarkPixels(shot, QRect(60, 116, 140, 4)), 0);
    // Half-transparent black over white.
    EXPECT_NEAR(At(shot, 185, 105).red(), 127, 2);
    // The GIF's second frame, scaled.
    EXPECT_TRUE(Is(shot, 20, 100, kGreen));
    EXPECT_TRUE(Is(shot, 29, 109, kGreen));
}

// On a HiDPI screen the same logical drawing covers twice the device pixels.
TEST(QtHostRender, LogicalCoordinatesScaleWithTheDevicePixelRatio) {
    auto gif = GreenFrameGif();
    ASSERT_TRUE(gif);
    QImage image(400, 240, QImage::Format_RGB32);
    image.setDevicePixelRatio(2.0);
    {
        QPainter painter(&image);
        ui::qt::QtRenderer renderer(painter);
        PaintScene(renderer, *gif);
    }
    image.setDevicePixelRatio(1.0);
    image.save(QString::fromStdString(ScreenshotPath("uiqt_render_hidpi.png")));
    EXPECT_TRUE(Is(image, 79, 79, kRed));
    EXPECT_TRUE(Is(image, 80, 80, kWhite));
    EXPECT_TRUE(Is(image, 50, 120, kBlack));
    EXPECT_TRUE(Is(image, 50, 121, kBlack));
    EXPECT_TRUE(Is(image, 50, 119, kWhite));
    EXPECT_TRUE(Is(image, 50, 122, kWhite));
    EXPECT_GT(DarkPixels(image, QRect(120, 130, 280, 100)), 240);
}

TEST(QtHostRender, UnbalancedClipsDoNotOutliveThePaint) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        ui::qt::QtRenderer renderer(painter);
        renderer.PushClip({0, 0, 5, 5});
        renderer.PopClip();
        renderer.PopClip();  // one too many: ignored
        renderer.PushClip({0, 0, 5, 5});
    }
    EXPECT_FALSE(painter.hasClipping());
}

}  // namespace
}  // namespace uiqt_test
