// Flat field tables (the entity kinds' runs of fields): groups written and read back come
// in a DXF's order whatever order the source gave them; a field a source lacks takes its
// default, and one a DXF leaves out at its default is left out again; the colour goes as
// the word before 2007 and as index and true colour from 2007.
#include <gtest/gtest.h>

#include "FieldTable.h"
#include "ObjectWriter.h"
#include "Streams.h"
#include "cad/Color.h"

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

namespace {

// A versioned table: a flag and a real stored only after it is 1, a short a DXF gives 2
// higher, a late byte a DXF gives after the long behind it, a constant, two fields stored
// in some versions only, an object colour, a long a DXF gives right after the flag and a
// short of which 3 is refused.
constexpr Field kVersioned[] = {
    {.bits = Bits::BS, .code = 70},
    {.bits = Bits::BD, .code = 40, .onlyIf = 70},
    {.bits = Bits::BS, .code = 71, .shift = 2},
    {.bits = Bits::RC, .code = 280, .late = true},
    {.bits = Bits::BL, .code = 90},
    {.bits = Bits::Const, .code = 1, .value = "X"},
    {.bits = Bits::BL, .code = 91, .since = Version::R2007},
    {.bits = Bits::BL, .code = 92, .until = Version::R2004},
    {.bits = Bits::CMC, .code = 62},
    {.bits = Bits::BL, .code = 93, .after = 0},
    {.bits = Bits::BS, .code = 72, .refuse = 3},
};

Tags RoundTrip(const Tags& groups, Version v) {
    EncodeContext ctx;
    ctx.version = v;
    ObjectWriter w(ctx);
    w.BeginObject(ObjectHead{});
    const size_t start = w.dat().bitPos();
    WriteVersioned(kVersioned, groups, ctx, w);
    std::vector<uint8_t> bytes = w.dat().bytes();
    bytes.resize(bytes.size() + 8);
    BitReader r(bytes.data(), bytes.size(), v);
    r.setBitPos(start);
    Streams s(r);
    Tags out;
    ReadVersioned(kVersioned, s, 0, v, out);
    return out;
}

} // namespace

TEST(VersionedFieldTable, GroupsComeBackInDxfOrderByVersion) {
    struct Case {
        const char* what;
        Version v;
        Tags given, expected;
    };
    const Tags full = {Tag(70, 1),  Tag(93, 4),  Tag(40, 2.5), Tag(71, 5), Tag(90, 6),
                       Tag(280, 7), Tag(1, "X"), Tag(92, 8),   Tag(62, 5), Tag(72, 0)};
    const int nearest = cad::NearestAci(0x123456);
    const Case cases[] = {
        {"every field of 2004, in a DXF's order", Version::R2004, full, full},
        {"before 2004 an index colour only", Version::R2000, full, full},
        {"a field stored from 2007, one up to 2004, none after a 0, a true colour",
         Version::R2018,
         {Tag(70, 0), Tag(93, 4), Tag(40, 2.5), Tag(71, 5), Tag(90, 6), Tag(280, 7), Tag(1, "X"),
          Tag(91, 9), Tag(92, 8), Tag(62, nearest), Tag(420, 0x123456), Tag(72, 0)},
         {Tag(70, 0), Tag(93, 4), Tag(71, 5), Tag(90, 6), Tag(280, 7), Tag(1, "X"), Tag(91, 9),
          Tag(62, nearest), Tag(420, 0x123456), Tag(72, 0)}},
        {"missing groups take their defaults, a later one is found further on",
         Version::R2004,
         {Tag(70, 1), Tag(90, 6), Tag(62, 256)},
         {Tag(70, 1), Tag(93, 0), Tag(40, 0.0), Tag(71, 0), Tag(90, 6), Tag(280, 0), Tag(1, "X"),
          Tag(92, 0), Tag(62, 256), Tag(72, 0)}},
        {"by layer, by block and none from 2004",
         Version::R2013,
         {Tag(70, 0), Tag(62, 0)},
         {Tag(70, 0), Tag(93, 0), Tag(71, 0), Tag(90, 0), Tag(280, 0), Tag(1, "X"), Tag(91, 0),
          Tag(62, 0), Tag(72, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(RoundTrip(c.given, c.v)), Show(c.expected));
    }
}

TEST(VersionedFieldTable, RefusedValuesAndGroupsNotStored) {
    EXPECT_TRUE(FieldsFit(kVersioned, Version::R2004, {Tag(72, 2)}));
    EXPECT_FALSE(FieldsFit(kVersioned, Version::R2004, {Tag(72, 3)}));
    // 92 is not stored from 2007; a second 90 has no field; a true colour is not counted.
    const Tags groups = {Tag(90, 1), Tag(90, 2), Tag(92, 3), Tag(420, 5)};
    EXPECT_EQ(GroupsNotStored(kVersioned, Version::R2007, groups), (std::vector<int>{90, 92}));
    EXPECT_EQ(GroupsNotStored(kVersioned, Version::R2004, groups), (std::vector<int>{90}));
}

TEST(VersionedFieldTable, OrderAsKeepsAnUnlistedCodeWithTheGroupBeforeIt) {
    Tags t = {Tag(90, 1), Tag(62, 5), Tag(420, 7), Tag(70, 2)};
    const int codes[] = {70, 62, 90};
    OrderAs(t, codes);
    EXPECT_EQ(Show(t), Show({Tag(70, 2), Tag(62, 5), Tag(420, 7), Tag(90, 1)}));
}
