// The viewer's window on Qt's offscreen platform: fit, zoom about the cursor,
// pan, fit again, and the message for an unreadable file.
#include "DrawingView.h"
#include "HostileDxf.h"
#include "RenderTestSupport.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace {

const std::string kCorpus = QUILLON_CORPUS_DIR "/dxf";

// One application for the whole program, ended before static destruction
// (Qt's own statics are gone by then).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "previewer_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

long InkPixels(const QImage& img)
{
    long n = 0;
    QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            n += qGray(rgb.pixel(x, y)) < 200;
    return n;
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "corpus folder absent: " << kCorpus;
    }
};

TEST_F(Viewer, ZoomKeepsThePointUnderTheCursorAndDoubleClickFitsAgain)
{
    previewer::DrawingView view(kCorpus + "/sample_2000.dxf");
    view.resize(716, 497);
    view.show();
    QApplication::processEvents();
    ASSERT_TRUE(view.Message().isEmpty()) << view.Message().toStdString();
    EXPECT_EQ(view.windowTitle(), "sample_2000.dxf");
    EXPECT_GT(InkPixels(view.grab().toImage()), 300);
    const cadrender::Affine2 fitted = view.View();

    const QPointF cursor(200, 150);
    cadrender::Vec2 under = fitted.Inverse().Apply({cursor.x(), cursor.y()});
    QWheelEvent wheel(cursor, view.mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_GT(view.View().Scale(), fitted.Scale() * 1.3);
    cadrender::Vec2 still = view.View().Apply(under);
    EXPECT_NEAR(still.x, cursor.x(), 1e-6);
    EXPECT_NEAR(still.y, cursor.y(), 1e-6);

    // Drag by (30, -20): everything moves with the mouse.
    const cadrender::Affine2 zoomed = view.View();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 80), view.mapToGlobal(QPointF(130, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(130, 80), view.mapToGlobal(QPointF(130, 80)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QApplication::sendEvent(&view, &move);
    QApplication::sendEvent(&view, &release);
    EXPECT_NEAR(view.View().e, zoomed.e + 30, 1e-9);
    EXPECT_NEAR(view.View().f, zoomed.f - 20, 1e-9);

    // A resize keeps the user's view; a double-click fits again.
    view.resize(600, 400);
    QApplication::processEvents();
    EXPECT_NEAR(view.View().Scale(), zoomed.Scale(), 1e-9);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), view.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &dbl);
    EXPECT_LT(view.View().Scale(), fitted.Scale()); // fitted into the smaller window
}

TEST_F(Viewer, UnreadableFileShowsAMessageNamingIt)
{
    rendertest::TempDir dir;
    const std::string bad = dir / "broken plan.dxf";
    rendertest::WriteFile(bad, std::string("\x89garbage\0\xff\xfe not a drawing", 25));
    previewer::DrawingView view(bad);
    view.resize(716, 497);
    EXPECT_EQ(view.windowTitle(), "broken plan.dxf");
    EXPECT_TRUE(view.Message().contains("broken plan.dxf"));
    EXPECT_TRUE(view.Message().startsWith(QString::fromUtf8("\xE6\x97\xA0\xE6\xB3\x95")));  // "无法..."
    EXPECT_GT(InkPixels(view.grab().toImage()), 50);
}

} // namespace

// Hostile drawings open (the view's constructor walks the drawing) and what is not shown
// is said in the title.
TEST(ViewerHostile, HostileDrawingsOpenAndNameWhatIsLeftOut)
{
    struct Case {
        const char* what;
        std::string dxf;
        const char* titleHas;
    };
    const Case cases[] = {
        {"damaged line end",
         cadtest::DxfText({cadtest::DxfLine("0", "0", "21.6", "3"), cadtest::DxfLine("0", "0", "2.9e155", "3")}),
         "damaged, left out: LINE"},
        {"block fan-out", cadtest::DxfFanOut(10, 10), "drawing too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rendertest::TempDir dir;
        rendertest::WriteFile(dir / "hostile.dxf", c.dxf);
        previewer::DrawingView view(dir / "hostile.dxf");
        EXPECT_TRUE(view.Message().isEmpty()) << view.Message().toStdString();
        EXPECT_NE(view.windowTitle().toStdString().find(c.titleHas), std::string::npos)
            << view.windowTitle().toStdString();
    }
}
