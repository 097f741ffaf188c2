// Font fallback, text measuring and the line layout shared with painting.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "QtConvert.h"
#include "QtFonts.h"
#include "QtRenderer.h"
#include "QtTestSupport.h"
#include "TextLayout.h"

namespace uiqt_test {
namespace {

using ui::FontSpec;
using ui::qt::LayOutText;
using ui::qt::ToQFont;

const QString kEllipsis(QChar(0x2026));

TEST(QtHostFonts, UnknownFacesFallBackToAnInstalledCjkFace) {
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        << "fonts-noto-cjk is part of the build environment";
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"微软雅黑", "Noto Sans CJK SC"},
        {"宋体", "Noto Sans CJK SC"},
        {"", "Noto Sans CJK SC"},
        {"No Such Face 42", "Noto Sans CJK SC"},
        {"Noto Serif CJK SC", "Noto Serif CJK SC"},  // installed faces are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const QFont font = ToQFont(FontSpec{c.face, 13});
        EXPECT_EQ(font.family().toStdString(), c.family);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family);  // what is really used
    }
}

TEST(QtHostFonts, SizeIsInPixelsWithStyleFlags) {
    const QFont font = ToQFont(FontSpec{"微软雅黑", 18, true, true, true});
    EXPECT_EQ(font.pixelSize(), 18);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(ToQFont(FontSpec{"微软雅黑", 12}).bold());
}

TEST(QtHostText, SingleLineMeasuresOneLineAndIgnoresLineBreaks) {
    const FontSpec font{"微软雅黑", 14};
    const int lineHeight = QFontMetrics(ToQFont(font)).height();
    const ui::Size one = TestHost().MeasureText("转换完成", font, 0, ui::kSingleLine);
    EXPECT_GT(one.cx, 4 * 10);
    EXPECT_EQ(one.cy, lineHeight);
    EXPECT_EQ(TestHost().MeasureText("转换\n完成", font, 0, ui::kSingleLine).cy, lineHeight);
    EXPECT_EQ(TestHost().MeasureText("转换\n完成", font, 0, 0).cy, 2 * lineHeight);
    EXPECT_EQ(TestHost().MeasureText("", font, 0, 0), (ui::Size{0, lineHeight}));
}

TEST(QtHostText, WordBreakWrapsWithinTheWidth) {
    const FontSpec font{"微软雅黑", 14};
    const std::string text = "请选择需要转换的图纸文件 then press start";
    const ui::Size wide = TestHost().MeasureText(text, font, 0, ui::kWordBreak);
    const ui::Size narrow = TestHost().MeasureText(text, font, 80, ui::kWordBreak);
    EXPECT_LE(narrow.cx, 80);
    EXPECT_GT(narrow.cy, wide.cy);
    EXPECT_EQ(narrow.cy % QFontMetrics(ToQFont(font)).height(), 0);
}

TEST(QtHostText, EndEllipsisShortensTheLastVisibleLine) {
    const QFont font = ToQFont(FontSpec{"微软雅黑", 14});
    const int lineHeight = QFontMetrics(font).height();
    struct Case {
        const char* name;
        unsigned flags;
        int maxHeight;
        size_t lines;
    } cases[] = {
        {"single line", ui::kSingleLine | ui::kEndEllipsis, 0, 1},
        {"wrapped, two lines fit", ui::kWordBreak | ui::kEndEllipsis, 2 * lineHeight + 3, 2},
    };
    const QString text = QStringLiteral("D:/图纸/第一批/厂房结构总图-最终版本.dwg and more words here");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto laid = LayOutText(text, font, 90, c.maxHeight, c.flags);
        ASSERT_EQ(laid.lines.size(), c.lines);
        EXPECT_TRUE(laid.lines.back().text.endsWith(kEllipsis)) << laid.lines.back().text.toStdString();
        for (const auto& line : laid.lines) EXPECT_LE(line.width, 90);
    }
    // Text that fits is left alone.
    EXPECT_EQ(LayOutText(QStringLiteral("短"), font, 90, 0, ui::kSingleLine | ui::kEndEllipsis).lines[0].text,
              QStringLiteral("短"));
}

// Drawing into exactly the measured box paints the same pixels as drawing into
// a roomy one: measuring and drawing agree, so nothing is cut or elided.
TEST(QtHostText, TextDrawnIntoItsMeasuredBoxIsNotCut) {
    const FontSpec font{"微软雅黑", 15};
    const std::string text = "转换完成 100%";
    const unsigned flags = ui::kSingleLine | ui::kEndEllipsis;
    const ui::Size size = TestHost().MeasureText(text, font, 0, flags);
    auto render = [&](int width) {
        QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::qt::QtRenderer renderer(painter);
        renderer.DrawText(ui::Rect{5, 5, 5 + width, 5 + size.cy}, text, font, 0xFF000000, flags);
        painter.end();
        return image;
    };
    const QImage exact = render(size.cx);
    EXPECT_TRUE(exact == render(280));
    EXPECT_FALSE(exact == render(size.cx - 10));  // a box too small does change what is drawn
}

}  // namespace
}  // namespace uiqt_test
