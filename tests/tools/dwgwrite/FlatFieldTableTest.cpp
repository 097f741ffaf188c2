// Flat field tables (the entity kinds' runs of fields): groups written and read back come
// in a DXF's order whatever order the source gave them; a field a source lacks takes its
// default, and one a DXF leaves out at its default is left out again; the colour goes as
// the word before 2007 and as index and true colour from 2007.
#include <gtest/gtest.h>

#include "FieldTable.h"
#include "ObjectWriter.h"
#include "Streams.h"

using namespace cad::dwg;
using cad::Tag;
using cad::Tags;

namespace {

// Stored: a class version (left out at 7), a colour (a second 90 before 2007), a point, a
// scale and an angle (both left out at their defaults); a DXF lists the point before the
// scale and the angle last.
constexpr Field kFlat[] = {
    Value(Bits::BL, 90, 7, true),       Value(Bits::Color, 90),
    Value(Bits::Scale, 41, 0, true, 2), Value(Bits::BD3, 10, 0, false, 1),
    Value(Bits::Angle, 50, 0, true, 3),
};

struct Written {
    std::vector<uint8_t> bytes;
    size_t start = 0;
};

Written Encode(const Tags& groups, Version v) {
    EncodeContext ctx;
    ctx.version = v;
    ObjectWriter w(ctx);
    w.BeginObject(ObjectHead{});
    Written out;
    out.start = w.dat().bitPos();
    WriteFields(kFlat, GroupValues(groups), ctx, w);
    out.bytes = w.dat().bytes();
    out.bytes.resize(out.bytes.size() + 8); // room for a reader's look-ahead
    return out;
}

Tags Decode(const Written& b, Version v) {
    BitReader r(b.bytes.data(), b.bytes.size(), v);
    r.setBitPos(b.start);
    Streams s(r);
    Tags out;
    ReadFields(kFlat, s, 0, out);
    return out;
}

std::string Show(const Tags& t) {
    std::string s;
    for (const Tag& g : t)
        s += std::to_string(g.code) + "=" + g.value + " ";
    return s;
}

const int kByLayer = int(0xC0000000u), kIndex5 = int(0xC3000005u);

} // namespace

TEST(FlatFieldTable, GroupsComeBackInDxfOrder) {
    struct Case {
        const char* what;
        Version v;
        Tags given, expected;
    };
    const Tags ordered = {Tag(90, 3),   Tag(90, kIndex5), Tag(10, 1.5), Tag(20, 2.5),  Tag(30, 3.5),
                          Tag(41, 2.0), Tag(42, 2.0),     Tag(43, 4.0), Tag(50, 180.0)};
    const Case cases[] = {
        {"every group, in a DXF's order", Version::R2004, ordered, ordered},
        {"every group, in another order (each code's own in turn)",
         Version::R2004,
         {Tag(50, 180.0), Tag(41, 2.0), Tag(42, 2.0), Tag(43, 4.0), Tag(90, 3), Tag(10, 1.5),
          Tag(20, 2.5), Tag(30, 3.5), Tag(90, kIndex5)},
         ordered},
        {"nothing given: defaults, those a DXF leaves out left out",
         Version::R2000,
         {},
         {Tag(90, kByLayer), Tag(10, 0.0), Tag(20, 0.0), Tag(30, 0.0)}},
        {"the defaults given are left out",
         Version::R2000,
         {Tag(90, 7), Tag(41, 1.0), Tag(42, 1.0), Tag(43, 1.0), Tag(50, 0.0)},
         {Tag(90, kByLayer), Tag(10, 0.0), Tag(20, 0.0), Tag(30, 0.0)}},
        {"a true colour from 2007",
         Version::R2007,
         {Tag(63, 5), Tag(421, 0x123456)},
         {Tag(63, 256), Tag(421, 0x123456), Tag(10, 0.0), Tag(20, 0.0), Tag(30, 0.0)}},
        {"an index colour from 2007",
         Version::R2007,
         {Tag(63, 5)},
         {Tag(63, 5), Tag(10, 0.0), Tag(20, 0.0), Tag(30, 0.0)}},
        {"a word colour read in 2007 as index and true colour",
         Version::R2007,
         {Tag(90, 3), Tag(90, int(0xC2010203u))},
         {Tag(90, 3), Tag(63, 256), Tag(421, 0x010203), Tag(10, 0.0), Tag(20, 0.0), Tag(30, 0.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(Decode(Encode(c.given, c.v), c.v)), Show(c.expected));
    }
}

// The order of a source's groups changes nothing written.
TEST(FlatFieldTable, OrderOfTheSourceLeavesTheBitsAlone) {
    const Tags dxf = {Tag(90, 3),   Tag(90, kIndex5), Tag(10, 1.0), Tag(20, 2.0), Tag(30, 3.0),
                      Tag(41, 2.0), Tag(42, 2.0),     Tag(43, 2.0), Tag(50, 90.0)};
    const Tags other = {Tag(41, 2.0), Tag(42, 2.0), Tag(43, 2.0), Tag(50, 90.0),   Tag(90, 3),
                        Tag(10, 1.0), Tag(20, 2.0), Tag(30, 3.0), Tag(90, kIndex5)};
    for (Version v : {Version::R2000, Version::R2004, Version::R2007, Version::R2018}) {
        SCOPED_TRACE(int(v));
        EXPECT_EQ(Encode(dxf, v).bytes, Encode(other, v).bytes);
    }
}
