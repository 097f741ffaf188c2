// The streamed DXF that PDF2CAD writes against the whole-drawing writer: the same
// bytes, whatever the tables and however many entities.

#include <cad/DxfStreamOut.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Tables as PDF2CAD makes them (a layer, a linetype, a style) and entities of each kind
// it writes, `count` in all.
cad::Drawing sample(std::size_t count) {
    cad::Drawing d;
    d.ModelSpace();
    d.SetHeader("$INSUNITS", {cad::Tag(70, 4)});
    cad::Layer layer;
    layer.name = "Walls";
    layer.color = cad::Color::Index(7);
    d.tables.layers.records.push_back(layer);
    cad::Linetype dashed;
    dashed.name = "PDF_DASH_100_50";
    dashed.patternLength = 1.5;
    dashed.elements = {{}, {}};
    dashed.elements[0].length = 1, dashed.elements[1].length = -0.5;
    d.tables.linetypes.records.push_back(dashed);
    cad::TextStyle style;
    style.name = "PDF_Sans";
    style.font = "arial.ttf";
    d.tables.styles.records.push_back(style);
    for (std::size_t i = 0; i < count; ++i) {
        cad::Entity e;
        e.layer = i % 2 ? "Walls" : "0";
        e.color = cad::Color::Rgb(10, 20, 30);
        const double x = double(i);
        switch (i % 4) {
        case 0:
            e.linetype = "PDF_DASH_100_50";
            e.data = cad::Line{{x, 0, 0}, {x + 1, 2, 0}};
            break;
        case 1:
            e.data = cad::Circle{{x, 5, 0}, 0.25};
            break;
        case 2:
            e.data = cad::Arc{{x, 9, 0}, 3, 10, 200};
            break;
        default: {
            cad::Text t;
            t.insert = {x, 12, 0};
            t.value = "T" + std::to_string(i);
            t.style = "PDF_Sans";
            e.data = t;
        }
        }
        d.ModelSpace().entities.push_back(e);
    }
    return d;
}

const cad::DxfWriteOptions kOptions{cad::Version::AC1027, false};

} // namespace

TEST(DxfStreamOut, WritesTheBytesOfTheWholeDrawingWriter) {
    // None, a few, and enough for the output to go out in several pieces.
    for (std::size_t count : {std::size_t(0), std::size_t(7), std::size_t(30000)}) {
        SCOPED_TRACE(count);
        const cad::Drawing whole = sample(count);
        std::string expected;
        ASSERT_TRUE(cad::WriteDxfToString(whole, expected, kOptions));

        cad::Drawing skeleton = whole;
        skeleton.ModelSpace().entities.clear();
        std::ostringstream out;
        cad::DxfStreamOut writer(out, kOptions);
        ASSERT_TRUE(writer.Begin(skeleton, count));
        for (cad::Entity e : whole.FindBlock("*Model_Space")->entities)
            ASSERT_TRUE(writer.Add(e));
        ASSERT_TRUE(writer.End());
        EXPECT_TRUE(out.str() == expected) << "streamed output differs";
    }
}

TEST(DxfStreamOut, RefusesWhatItCannotWriteAsAnnounced) {
    const cad::Drawing whole = sample(3);
    cad::Drawing skeleton = whole;
    skeleton.ModelSpace().entities.clear();
    cad::Entity e = whole.FindBlock("*Model_Space")->entities.front();
    {
        SCOPED_TRACE("fewer than announced");
        std::ostringstream out;
        cad::DxfStreamOut writer(out, kOptions);
        ASSERT_TRUE(writer.Begin(skeleton, 2));
        ASSERT_TRUE(writer.Add(e));
        EXPECT_FALSE(writer.End());
    }
    {
        SCOPED_TRACE("more than announced");
        std::ostringstream out;
        cad::DxfStreamOut writer(out, kOptions);
        ASSERT_TRUE(writer.Begin(skeleton, 1));
        ASSERT_TRUE(writer.Add(e));
        EXPECT_FALSE(writer.Add(e));
    }
    {
        SCOPED_TRACE("entities already in the skeleton, or a version without handles");
        std::ostringstream out;
        EXPECT_FALSE(cad::DxfStreamOut(out, kOptions).Begin(whole, 0));
        EXPECT_FALSE(cad::DxfStreamOut(out, {cad::Version::AC1009, false}).Begin(skeleton, 0));
    }
    {
        SCOPED_TRACE("an output that fails");
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        cad::DxfStreamOut writer(out, kOptions);
        EXPECT_FALSE(writer.Begin(skeleton, 0));
    }
}
