// The proxy graphics decoder: every record type of the fixture, then damage.
#include "ProxyFixture.h"
#include <cad/DxfReader.h>
#include <cad/proxy/ProxyGraphics.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using cad::Vec3;
using cad::proxy::DecodeGraphics;
using cad::proxy::Graphics;
using Kind = cad::proxy::Primitive::Kind;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::uint8_t> FixtureGraphics() {
    cad::Drawing d;
    EXPECT_TRUE(cad::ReadDxf(proxytest::FixturePath(), d).ok);
    const cad::Entity* e = proxytest::FindProxy(d);
    EXPECT_NE(e, nullptr);
    return e ? proxytest::ProxyOf(*e).graphics : std::vector<std::uint8_t>{};
}

void Near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

// A point of an arc primitive at parameter t.
Vec3 ArcAt(const cad::proxy::Primitive& p, double t) {
    return p.center + p.u * std::cos(t) + p.v * std::sin(t);
}

TEST(ProxyGraphics, EveryRecordTypeOfTheFixture) {
    const auto bytes = FixtureGraphics();
    ASSERT_FALSE(bytes.empty());
    const Graphics g = DecodeGraphics(bytes, "ANSI_1252");
    EXPECT_FALSE(g.Damaged()) << g.problems.front();
    EXPECT_EQ(g.unknownRecords, 0u);
    const std::map<std::string, std::size_t> records = {
        {"extents", 1},   {"color", 2},        {"circle", 2},        {"circle3pt", 1},
        {"layer", 1},     {"arc", 1},          {"arc3pt", 1},        {"truecolor", 1},
        {"polyline", 3},  {"fill", 2},         {"polygon", 1},       {"lineweight", 1},
        {"linetype", 1},  {"marker", 1},       {"ltscale", 1},       {"thickness", 1},
        {"plotstyle", 1}, {"mesh", 1},         {"shell", 1},         {"text", 1},
        {"text2", 1},     {"unicode_text", 1}, {"unicode_text2", 1}, {"xline", 1},
        {"ray", 1},       {"push_xform", 1},   {"pop_xform", 1},     {"polyline_normal", 1},
        {"push_clip", 1}, {"pop_clip", 1}};
    EXPECT_EQ(g.records, records);

    using P = cad::proxy::Primitive;
    struct Case {
        Kind kind;
        std::function<void(const P&)> check;
    };
    const Case cases[] = {
        {Kind::Arc,
         [](const P& p) {
             Near(p.center, {10, 10, 0});
             EXPECT_NEAR(cad::Length(p.u), 5, 1e-12);
             EXPECT_NEAR(p.sweep, 2 * kPi, 1e-12);
             EXPECT_EQ(p.traits.aci, 1);
             EXPECT_EQ(p.traits.layer, -1);
         }},
        {Kind::Arc,
         [](const P& p) {
             Near(p.center, {30, 15, 0}), Near(ArcAt(p, 0), {30, 5, 0});
         }},
        {Kind::Arc,
         [](const P& p) {
             Near(ArcAt(p, 0), {68, 10, 0});
             Near(ArcAt(p, p.sweep), {60, 18, 0});
             EXPECT_EQ(p.traits.layer, 1);
         }},
        // Through (80,10), (90,20), (100,10): clockwise seen from +Z, over the top.
        {Kind::Arc,
         [](const P& p) {
             Near(ArcAt(p, 0), {80, 10, 0});
             Near(ArcAt(p, p.sweep / 2), {90, 20, 0});
             Near(ArcAt(p, p.sweep), {100, 10, 0});
         }},
        {Kind::Polyline,
         [](const P& p) {
             EXPECT_EQ(p.points.size(), 3u);
             EXPECT_EQ(p.traits.rgb, 0x0080FF);
         }},
        {Kind::Polygon,
         [](const P& p) {
             EXPECT_EQ(p.points.size(), 4u);
             EXPECT_TRUE(p.traits.fill);
         }},
        {Kind::Mesh,
         [](const P& p) {
             EXPECT_EQ(p.rows * p.columns, 6);
             EXPECT_FALSE(p.traits.fill);
             EXPECT_EQ(p.traits.lineweight, 50);
             EXPECT_EQ(p.traits.linetype, -1);
         }},
        {Kind::Shell,
         [](const P& p) {
             EXPECT_EQ(p.points.size(), 4u);
             EXPECT_EQ(p.faces, (std::vector<int>{4, 0, 1, 2, 3}));
         }},
        {Kind::Text,
         [](const P& p) {
             EXPECT_EQ(p.text, "Text");
             EXPECT_EQ(p.traits.aci, 3);
             EXPECT_EQ(p.traits.rgb, -1);
             EXPECT_DOUBLE_EQ(p.height, 2.5);
         }},
        {Kind::Text,
         [](const P& p) {
             EXPECT_EQ(p.text, "Text2"), Near(p.center, {0, 5, 0});
         }},
        {Kind::Text, [](const P& p) { EXPECT_EQ(p.text, "\u00DCn\u00EFcode"); }},
        {Kind::Text,
         [](const P& p) {
             EXPECT_EQ(p.text, "\u00DCn\u00EFcode2");
             EXPECT_DOUBLE_EQ(p.height, 2.5);
         }},
        {Kind::XLine,
         [](const P& p) {
             Near(p.points.at(1), {1, -10, 0});
         }},
        {Kind::Ray,
         [](const P& p) {
             Near(p.points.at(1), {1, -19, 0});
         }},
        // Under the pushed transform, then after its pop.
        {Kind::Polyline,
         [](const P& p) {
             Near(p.points.at(1), {110, 0, 0});
         }},
        {Kind::Arc,
         [](const P& p) {
             Near(p.center, {100, 0, 0});
         }},
        {Kind::Polyline,
         [](const P& p) {
             Near(p.points.at(0), {0, 70, 0});
         }},
        {Kind::Clip, // two corners: the rectangle they span
         [](const P& p) {
             ASSERT_EQ(p.points.size(), 4u);
             Near(p.points[0], {0, 0, 0});
             Near(p.points[1], {200, 0, 0});
             Near(p.points[2], {200, 80, 0});
             Near(p.points[3], {0, 80, 0});
         }},
        {Kind::Polyline,
         [](const P& p) {
             Near(p.points.at(1), {200, 80, 0});
         }},
        {Kind::Unclip, [](const P&) {}},
    };
    ASSERT_EQ(g.primitives.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("primitive " + std::to_string(i));
        EXPECT_EQ(g.primitives[i].kind, cases[i].kind);
        cases[i].check(g.primitives[i]);
    }
}

TEST(ProxyGraphics, EmbeddedLwPolylineWithItsBulgesAndClosing) {
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDxf(PROXY_FIXTURE_DIR "/proxy_lwpolyline.dxf", d).ok);
    const Graphics g = DecodeGraphics(proxytest::ProxyOf(*proxytest::FindProxy(d)).graphics, "");
    EXPECT_FALSE(g.Damaged()) << g.problems.front();
    ASSERT_EQ(g.primitives.size(), 1u);
    const auto& p = g.primitives[0];
    EXPECT_EQ(p.kind, Kind::Polyline);
    EXPECT_TRUE(p.closed);
    ASSERT_EQ(p.points.size(), 3u);
    Near(p.points[0], {150, 60, 0});
    Near(p.points[1], {170, 60, 0}); // y as the vertex before
    Near(p.points[2], {170, 80, 0});
    EXPECT_EQ(p.bulges, (std::vector<double>{0, 1, 0}));
    // Cut short anywhere, it is damage.
    auto bytes = proxytest::ProxyOf(*proxytest::FindProxy(d)).graphics;
    proxytest::PutRL(bytes, proxytest::RecordOffset(bytes, 0) + 8, 4); // 4 of its bytes
    EXPECT_TRUE(DecodeGraphics(bytes, "").Damaged());
}

// Every prefix of the data: never more than the whole gives, and damage is said.
TEST(ProxyGraphics, EveryTruncationIsDamageNotACrash) {
    const auto bytes = FixtureGraphics();
    const std::size_t whole = DecodeGraphics(bytes, "ANSI_1252").primitives.size();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const Graphics g = DecodeGraphics(std::span(bytes).first(n), "ANSI_1252");
        EXPECT_TRUE(g.Damaged()) << n;
        EXPECT_LE(g.primitives.size(), whole) << n;
    }
}

TEST(ProxyGraphics, DamagedFieldsEndTheDecodingWithAProblem) {
    using proxytest::PutRL;
    using proxytest::RecordOffset;
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::size_t primitivesKept; // the records before the damaged one
    };
    const Case cases[] = {
        {"record shorter than its head", [](auto& g) { PutRL(g, RecordOffset(g, 2), 4); }, 0},
        {"record past the end", [](auto& g) { PutRL(g, RecordOffset(g, 2), 0xFFFFFFF0); }, 0},
        {"more records than present", [](auto& g) { PutRL(g, 4, 1000); }, 18},
        {"byte count beyond the data", [](auto& g) { PutRL(g, 0, 0x7FFFFFFF); }, 18},
        {"polyline count beyond its record",
         [](auto& g) { PutRL(g, RecordOffset(g, 8) + 8, 0x7FFFFFFF); }, 4},
        {"mesh rows x columns overflowing",
         [](auto& g) {
             PutRL(g, RecordOffset(g, 18) + 8, 0x10000);
             PutRL(g, RecordOffset(g, 18) + 12, 0x10000);
         },
         6},
        {"shell face naming a missing vertex",
         [](auto& g) { PutRL(g, RecordOffset(g, 19) + 8 + 4 + 96 + 4 + 8, 9); }, 7},
        {"shell face past its list",
         [](auto& g) { PutRL(g, RecordOffset(g, 19) + 8 + 4 + 96 + 4, 7); }, 7},
        {"coordinate not a number",
         [](auto& g) {
             const std::size_t at = RecordOffset(g, 2) + 8;
             PutRL(g, at, 0);
             PutRL(g, at + 4, 0x7FF80000);
         },
         0},
        {"text without its end",
         [](auto& g) {
             // The text record's last bytes (string and padding) made non-zero.
             const std::size_t end = RecordOffset(g, 22);
             for (std::size_t i = RecordOffset(g, 21) + 8 + 96; i < end; ++i)
                 g[i] = 'x';
         },
         8},
    };
    const auto base = FixtureGraphics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = base;
        c.damage(g);
        const Graphics out = DecodeGraphics(g, "ANSI_1252");
        EXPECT_TRUE(out.Damaged());
        EXPECT_EQ(proxytest::Drawn(out), c.primitivesKept);
    }
}

TEST(ProxyGraphics, UnknownRecordsAreSkippedByTheirSize) {
    auto g = FixtureGraphics();
    proxytest::PutRL(g, proxytest::RecordOffset(g, 2) + 4, 9999); // the first circle
    const Graphics out = DecodeGraphics(g, "ANSI_1252");
    EXPECT_FALSE(out.Damaged());
    EXPECT_EQ(out.unknownRecords, 1u);
    EXPECT_EQ(proxytest::Drawn(out), 17u);
}

TEST(ProxyGraphics, TransformsNestedWithoutEndAreBounded) {
    // Header, then 1000 pushes of the identity.
    std::vector<std::uint8_t> g(8);
    for (int i = 0; i < 1000; ++i) {
        const std::size_t at = g.size();
        g.resize(at + 8 + 128);
        proxytest::PutRL(g, at, 136);
        proxytest::PutRL(g, at + 4, 29);
        for (int k = 0; k < 16; k += 5) // 1.0 on the diagonal
            proxytest::PutRL(g, at + 8 + 8 * k + 4, 0x3FF00000);
    }
    proxytest::PutRL(g, 0, std::uint32_t(g.size()));
    proxytest::PutRL(g, 4, 1000);
    const Graphics out = DecodeGraphics(g, "ANSI_1252");
    EXPECT_TRUE(out.Damaged());
}

} // namespace
