// The streamed DXF that PDF2CAD writes (handles kept at Begin, onto its own stream)
// against the whole-drawing writer: the same bytes, whatever the tables and however
// many entities.

#include <cad/Cad.h>
#include <cad/DxfStreamWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// `whole` with its model space cut after its first `own` entities.
cad::Drawing Skeleton(const cad::Drawing& whole, std::size_t own) {
    cad::Drawing d = whole;
    auto& entities = d.ModelSpace().entities;
    entities.erase(entities.begin() + std::ptrdiff_t(own), entities.end());
    return d;
}

// Streams the entities of `whole` after its first `own` onto `out`.
cad::Status Stream(const cad::Drawing& whole, std::size_t own, std::ostream& out,
                   std::optional<std::size_t> kept) {
    cad::DxfStreamWriter writer(out, kOptions);
    cad::Status s =
        kept ? writer.Begin(Skeleton(whole, own), *kept) : writer.Begin(Skeleton(whole, own));
    const auto& entities = whole.FindBlock("*Model_Space")->entities;
    for (std::size_t i = own; i < entities.size() && s; ++i)
        s = writer.Entity(entities[i]);
    return s ? writer.End() : s;
}

} // namespace

TEST(DxfStreamWriter, WritesTheBytesOfTheWholeDrawingWriter) {
    struct Case {
        std::size_t own, fed; // entities in the drawing given to Begin, then fed
    };
    // None, a few, some after the drawing's own, and enough to go out in several pieces.
    for (const Case c : {Case{0, 0}, Case{0, 7}, Case{3, 4}, Case{0, 30000}}) {
        SCOPED_TRACE(std::to_string(c.own) + " own, " + std::to_string(c.fed) + " fed");
        const cad::Drawing whole = sample(c.own + c.fed);
        std::string expected;
        ASSERT_TRUE(cad::WriteDxfToString(whole, expected, kOptions));
        std::ostringstream out;
        ASSERT_TRUE(Stream(whole, c.own, out, c.fed));
        EXPECT_TRUE(out.str() == expected) << "streamed output differs";
    }
}

TEST(DxfStreamWriter, FillsInTheSeedWhereItsDrawingBeganOnTheStream) {
    // Without handles kept the header's $HANDSEED is written at End, on a stream that
    // already held something before the drawing.
    const cad::Drawing whole = sample(9);
    std::ostringstream out;
    out << "before";
    ASSERT_TRUE(Stream(whole, 2, out, std::nullopt));
    const std::string text = out.str();
    ASSERT_EQ(text.rfind("before", 0), 0u);
    cad::Drawing back;
    ASSERT_TRUE(cad::ReadDxfBuffer(text.data() + 6, text.size() - 6, back));
    ASSERT_EQ(back.FindBlock("*Model_Space")->entities.size(), 9u);
    const cad::HeaderVar* seed = back.FindHeader("$HANDSEED");
    ASSERT_TRUE(seed && !seed->values.empty());
    cad::Handle highest = 0;
    for (const cad::Entity& e : back.FindBlock("*Model_Space")->entities)
        highest = std::max(highest, e.handle);
    for (const cad::Object& o : back.objects)
        highest = std::max(highest, o.handle);
    EXPECT_GT(cad::ParseHandle(seed->values[0].value), highest);
}

TEST(DxfStreamWriter, RefusesWhatItCannotWriteAsAnnounced) {
    const cad::Drawing whole = sample(3);
    const cad::Entity e = whole.FindBlock("*Model_Space")->entities.front();
    {
        SCOPED_TRACE("fewer than kept for");
        std::ostringstream out;
        cad::DxfStreamWriter writer(out, kOptions);
        ASSERT_TRUE(writer.Begin(Skeleton(whole, 0), 2));
        ASSERT_TRUE(writer.Entity(e));
        EXPECT_FALSE(writer.End());
    }
    {
        SCOPED_TRACE("more than kept for, and nothing after a failure");
        std::ostringstream out;
        cad::DxfStreamWriter writer(out, kOptions);
        ASSERT_TRUE(writer.Begin(Skeleton(whole, 0), 1));
        ASSERT_TRUE(writer.Entity(e));
        EXPECT_FALSE(writer.Entity(e));
        EXPECT_FALSE(writer.End());
    }
    {
        SCOPED_TRACE("a POLYLINE takes a handle for each vertex and its end");
        cad::Entity pl;
        pl.layer = "0";
        pl.data = cad::Polyline{};
        pl.As<cad::Polyline>()->vertices.resize(2);
        std::ostringstream out;
        cad::DxfStreamWriter writer(out, kOptions);
        ASSERT_TRUE(writer.Begin(Skeleton(whole, 0), 2));
        EXPECT_FALSE(writer.Entity(pl));
    }
    {
        SCOPED_TRACE("a version without handles");
        std::ostringstream out;
        EXPECT_FALSE(
            cad::DxfStreamWriter(out, {cad::Version::AC1009, false}).Begin(Skeleton(whole, 0), 0));
    }
    {
        SCOPED_TRACE("an output that cannot seek back needs the handles kept");
        // Takes bytes as a pipe does: no position to go back to.
        struct Pipe : std::streambuf {
            std::string bytes;
            int_type overflow(int_type c) override {
                bytes.push_back(char(c));
                return c;
            }
        } pipe;
        std::ostream out(&pipe);
        EXPECT_FALSE(cad::DxfStreamWriter(out, kOptions).Begin(Skeleton(whole, 0)));
        std::string expected;
        ASSERT_TRUE(cad::WriteDxfToString(whole, expected, kOptions));
        pipe.bytes.clear();
        out.clear();
        ASSERT_TRUE(Stream(whole, 0, out, 3));
        EXPECT_TRUE(pipe.bytes == expected) << "piped output differs";
    }
    {
        SCOPED_TRACE("an output that fails");
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        EXPECT_FALSE(cad::DxfStreamWriter(out, kOptions).Begin(Skeleton(whole, 0), 0));
    }
}
