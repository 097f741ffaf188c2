// The DWG reader's keep of entities it cannot decode: one of an application class with
// graphics becomes an ACAD_PROXY_ENTITY carrying them with the rest of its data and its
// references; others stay named, hollow entities.
#include "BitWriter.h"
#include "ObjectReader.h"
#include "ProxyFixture.h"
#include <cad/DxfReader.h>
#include <gtest/gtest.h>

namespace {

using namespace cad::dwg;

struct Object {
    std::vector<std::uint8_t> bytes;
    std::size_t handlesAt = 0, end = 0;
};

// Three bits of the application's data, then a hard and a soft pointer.
Object ApplicationEntity() {
    BitWriter w(Version::R2000);
    w.WriteBits(0b101, 3);
    Object o;
    o.handlesAt = w.bitPos();
    w.WriteH(5, 0x11);
    w.WriteH(4, 0x14);
    o.end = w.bitPos();
    o.bytes = w.TakeBytes();
    return o;
}

void Read(const Object& in, DwgObject& o) {
    BitReader r(in.bytes.data(), in.bytes.size(), Version::R2000);
    Streams s(r);
    s.SplitHandles(in.handlesAt, in.end);
    s.dat.setBitEnd(in.handlesAt);
    ReadUndecodedEntity(s, o, Version::R2000);
}

TEST(ProxyRead, ApplicationEntityWithGraphicsBecomesAProxyEntity) {
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDxf(proxytest::FixturePath(), d).ok);
    const auto graphics = proxytest::ProxyOf(*proxytest::FindProxy(d)).graphics;
    DwgObject o;
    o.type = 600;
    o.dxfName = "AEC_WALL";
    o.handle = 0x30;
    o.graphics = graphics;
    Read(ApplicationEntity(), o);
    const auto* u = o.entity.As<cad::UnknownEntity>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->dxfName, "ACAD_PROXY_ENTITY");
    cad::proxy::ProxyEntity p;
    std::string problem;
    ASSERT_TRUE(cad::proxy::FromGroups(u->tags, p, problem)) << problem;
    EXPECT_EQ(p.appClassId, 600);
    EXPECT_EQ(p.graphics, graphics);
    EXPECT_EQ(p.dataBits, 3u);
    EXPECT_EQ(p.data, (std::vector<std::uint8_t>{0xA0}));
    ASSERT_EQ(p.ids.size(), 2u);
    EXPECT_EQ(p.ids[0].code, 340);
    EXPECT_EQ(p.ids[0].value, "11");
    EXPECT_EQ(p.ids[1].code, 330);
    EXPECT_EQ(p.ids[1].value, "14");
}

// Without graphics there is nothing to draw; a kind DXF has a form for is its decoder's
// to read, and as a proxy it would lose its kind.
TEST(ProxyRead, OthersStayNamedAndHollow) {
    struct Case {
        const char* name;
        bool graphics;
    };
    for (const Case& c : {Case{"AEC_WALL", false}, Case{"MULTILEADER", true}}) {
        SCOPED_TRACE(c.name);
        DwgObject o;
        o.type = 600;
        o.dxfName = c.name;
        if (c.graphics)
            o.graphics = {8, 0, 0, 0, 0, 0, 0, 0};
        Read(ApplicationEntity(), o);
        const auto* u = o.entity.As<cad::UnknownEntity>();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->dxfName, c.name);
        EXPECT_TRUE(u->tags.empty());
    }
}

} // namespace
