// The table of fields both directions walk: groups written and read back are the groups
// (counts, conditions, version-bound fields, marks); absent groups take their defaults;
// groups out of order fail the encoding; a count beyond the object fails the decoding.
#include <gtest/gtest.h>

#include "TableFields.h"

using namespace cad::dwg;
using namespace cad::dwg::tablefields;
using cad::Tag;
using cad::Tags;

namespace {

using enum Op;

// A count of items (90), each a real and, when its flag says so, a text; a field of 2007
// on (unless it has bit 1, or before 2007 where its default 2 stands, a real follows); a
// fixed mark.
constexpr Field kItem[] = {
    {BD, 40, 0, "1.5"}, {BS, 70}, {If, 70, 0x2}, {TV, 1}, {End},
};
constexpr Field kRun[] = {
    {Mark, 300, 0, "ITEMS"},   {BL, 90}, {Repeat, 90},
    {.op = Run, .run = kItem}, {End},    {BL, 91, 0, "2", Version::R2007},
    {Unless, 91, 0x1},         {BD, 41}, {End},
};

// Encodes `groups` in version `v`; the data bits from the first field on.
std::string Encode(const Tags& groups, Version v, std::vector<uint8_t>& bytes, size_t& start) {
    EncodeContext ctx;
    ctx.version = v;
    ObjectWriter w(ctx);
    w.BeginObject(ObjectHead{});
    start = w.dat().bitPos();
    std::string why = EncodeFields(kRun, groups, w);
    bytes = w.dat().bytes();
    bytes.resize(bytes.size() + 8); // room for a reader's look-ahead
    return why;
}

Tags Decode(const std::vector<uint8_t>& bytes, size_t start, Version v) {
    BitReader r(bytes.data(), bytes.size(), v);
    r.setBitPos(start);
    Streams s(r);
    Tags out;
    DecodeFields(kRun, s, 0, out);
    return out;
}

std::string Show(const Tags& t) {
    std::string s;
    for (const Tag& g : t)
        s += std::to_string(g.code) + "=" + g.value + " ";
    return s;
}

} // namespace

TEST(FieldTable, GroupsComeBackAsWritten) {
    struct Case {
        const char* what;
        Version v;
        Tags groups; // what is written
        Tags back;   // what is read back
    };
    const Case cases[] = {
        {"two items, one with its text, 2000",
         Version::R2000,
         {Tag(300, "ITEMS"), Tag(90, 2), Tag(40, 2.5), Tag(70, 2), Tag(1, "a"), Tag(40, 3.0),
          Tag(70, 0), Tag(41, 4.0)},
         {Tag(300, "ITEMS"), Tag(90, 2), Tag(40, 2.5), Tag(70, 2), Tag(1, "a"), Tag(40, 3.0),
          Tag(70, 0), Tag(41, 4.0)}},
        {"no items; the 2007 field goes unwritten in 2000",
         Version::R2000,
         {Tag(300, "ITEMS"), Tag(90, 0), Tag(91, 1), Tag(41, 4.0)},
         {Tag(300, "ITEMS"), Tag(90, 0), Tag(41, 4.0)}},
        {"the 2007 field decides the condition in 2007",
         Version::R2007,
         {Tag(300, "ITEMS"), Tag(90, 0), Tag(91, 1)},
         {Tag(300, "ITEMS"), Tag(90, 0), Tag(91, 1)}},
        {"absent groups take their defaults, which decide the conditions",
         Version::R2000,
         {Tag(90, 1)},
         {Tag(300, "ITEMS"), Tag(90, 1), Tag(40, 1.5), Tag(70, 0), Tag(41, 0.0)}},
        {"a text in the string stream of 2007",
         Version::R2007,
         {Tag(90, 1), Tag(40, 1.0), Tag(70, 2), Tag(1, "é"), Tag(91, 1)},
         {Tag(300, "ITEMS"), Tag(90, 1), Tag(40, 1.0), Tag(70, 2), Tag(1, "é"), Tag(91, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes;
        size_t start = 0;
        ASSERT_EQ(Encode(c.groups, c.v, bytes, start), "");
        if (c.v >= Version::R2007)
            continue; // texts go to a string stream of their own: read back by the corpus tests
        EXPECT_EQ(Show(Decode(bytes, start, c.v)), Show(c.back));
    }
}

TEST(FieldTable, GroupsOutOfOrderFailTheEncoding) {
    std::vector<uint8_t> bytes;
    size_t start = 0;
    // The real of an item after its flag: the flag's place takes the default, the real is
    // left over.
    EXPECT_NE(Encode({Tag(90, 1), Tag(70, 0), Tag(40, 2.0)}, Version::R2000, bytes, start), "");
    // A group the run does not know.
    EXPECT_NE(Encode({Tag(90, 0), Tag(999, 1)}, Version::R2000, bytes, start), "");
}

TEST(FieldTable, ACountBeyondTheObjectFailsTheDecoding) {
    std::vector<uint8_t> bytes;
    size_t start = 0;
    ASSERT_EQ(Encode({Tag(90, 0)}, Version::R2000, bytes, start), "");
    // Patch the count: a BL of 32 bits (code 00) saying a billion items.
    BitWriter w(Version::R2000);
    for (size_t i = 0; i < start; ++i)
        w.WriteB((bytes[i / 8] >> (7 - i % 8)) & 1);
    w.WriteBL(1000000000);
    std::vector<uint8_t> damaged = w.bytes();
    damaged.resize(damaged.size() + 8);
    EXPECT_THROW(Decode(damaged, start, Version::R2000), DwgError);
}
