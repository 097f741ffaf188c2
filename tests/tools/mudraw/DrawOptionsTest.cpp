#include "DrawOptions.h"
#include "OutputPattern.h"

#include <gtest/gtest.h>

using mudraw::ParseDrawOptions;

TEST(DrawOptions, ReadsBothCommandLinesOfTheCaller)
{
    std::string error;
    auto raster = ParseDrawOptions({"-B", "1000", "-w", "1920", "-h", "1080", "-o", "D/%d.png", "in.pdf"}, error);
    ASSERT_TRUE(raster) << error;
    EXPECT_EQ(raster->bandHeight, 1000);
    EXPECT_EQ(raster->width, 1920);
    EXPECT_EQ(raster->height, 1080);
    EXPECT_EQ(raster->outputPattern, "D/%d.png");
    EXPECT_EQ(raster->input, "in.pdf");
    EXPECT_TRUE(raster->warnings.empty());

    auto svg = ParseDrawOptions({"-a", "W dir", "-w", "800", "-h", "600", "-o", "D/%d.svg", "a b.pdf"}, error);
    ASSERT_TRUE(svg) << error;
    EXPECT_EQ(svg->workFolder, "W dir");
    EXPECT_EQ(svg->input, "a b.pdf");
}

TEST(DrawOptions, UnknownOptionsAreSkippedWithAWarning)
{
    std::string error;
    auto options = ParseDrawOptions({"-Z", "-w", "10", "-h", "20", "--fancy", "-o", "x.png", "in.pdf"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->input, "in.pdf");
    EXPECT_EQ(options->warnings.size(), 2u);
}

TEST(DrawOptions, RefusesIncompleteOrBadNumbers)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"-w", "10", "-h", "10", "in.pdf"},                 // no output
        {"-w", "10", "-o", "x.png", "in.pdf"},              // no height
        {"-w", "ten", "-h", "10", "-o", "x.png", "in.pdf"},
        {"-w", "0", "-h", "10", "-o", "x.png", "in.pdf"},
        {"-w", "-5", "-h", "10", "-o", "x.png", "in.pdf"},
        {"-w", "2000000", "-h", "10", "-o", "x.png", "in.pdf"},
        {"-B", "10x", "-w", "10", "-h", "10", "-o", "x.png", "in.pdf"},
        {"-w", "10", "-h", "10", "-o", "x.png"},            // no input
        {"-w", "10", "-h", "10", "in.pdf", "-o"},           // option without value
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ParseDrawOptions(args, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(OutputPattern, NumbersPagesFromOne)
{
    EXPECT_EQ(mudraw::PagePath("out/%d.png", 1, 3), "out/1.png");
    EXPECT_EQ(mudraw::PagePath("out/%d.png", 12, 12), "out/12.png");
    EXPECT_EQ(mudraw::PagePath("out/p%d-%d.png", 2, 3), "out/p2-2.png");
    // Without a number in the pattern pages still get names of their own.
    EXPECT_EQ(mudraw::PagePath("out/page.png", 1, 3), "out/page.png");
    EXPECT_EQ(mudraw::PagePath("out/page.png", 2, 3), "out/page_2.png");
    EXPECT_EQ(mudraw::PagePath("out.d/page", 2, 3), "out.d/page_2");
    EXPECT_EQ(mudraw::PatternExtension("A.B/%d.TIFF"), "tiff");
    EXPECT_EQ(mudraw::PatternExtension("A.B/%d"), "");
}
