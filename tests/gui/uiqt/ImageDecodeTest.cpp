// Decoding images through the Qt host.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <fstream>
#include <iterator>

#include "QtImage.h"
#include "QtTestSupport.h"
#include "FileContents.h"

using test_support::ReadBytes;

namespace uiqt_test {
namespace {

std::vector<std::uint8_t> Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    return ReadBytes(std::string(QUILLON_SOURCE_DIR) + "/tests/gui/uiqt/data/" + name);
}

const ui::qt::QtImage& AsQt(const std::shared_ptr<ui::Image>& image) {
    return dynamic_cast<const ui::qt::QtImage&>(*image);
}

TEST(QtHostImages, StillFormatsDecodeToOnePremultipliedFrame) {
    QImage source(5, 4, QImage::Format_ARGB32);
    source.fill(QColor(255, 0, 0, 128));
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        SCOPED_TRACE(format);
        auto image = TestHost().DecodeImage(Encode(source, format));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetSize(), (ui::Size{5, 4}));
        EXPECT_EQ(image->FrameCount(), 1);
        EXPECT_EQ(AsQt(image).Frame(0).format(), QImage::Format_ARGB32_Premultiplied);
    }
    // Alpha survives PNG: half-transparent red, stored premultiplied.
    const QRgb px = AsQt(TestHost().DecodeImage(Encode(source, "PNG"))).Frame(0).pixel(2, 2);
    EXPECT_EQ(qAlpha(px), 128);
    EXPECT_EQ(qRed(px), 128);
}

TEST(QtHostImages, AnimatedGifKeepsEveryFrameWithItsDelay) {
    const auto bytes = ReadFixture("three_frames.gif");
    ASSERT_FALSE(bytes.empty());
    auto image = TestHost().DecodeImage(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->FrameCount(), 3);
    EXPECT_EQ(image->GetSize(), (ui::Size{4, 3}));
    const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const int delays[] = {100, 200, 300};
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(AsQt(image).Frame(f).pixel(1, 1), expected[f]) << "frame " << f;
        EXPECT_EQ(image->FrameDelayMs(f), delays[f]) << "frame " << f;
    }
    // Out-of-range frames clamp instead of reading past the end.
    EXPECT_EQ(AsQt(image).Frame(7).pixel(1, 1), expected[2]);
    EXPECT_EQ(image->FrameDelayMs(-1), 100);
}

TEST(QtHostImages, BytesThatAreNoImageGiveNothing) {
    EXPECT_FALSE(TestHost().DecodeImage({}));
    EXPECT_FALSE(TestHost().DecodeImage({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    // A PNG signature followed by garbage.
    EXPECT_FALSE(TestHost().DecodeImage({0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace uiqt_test
