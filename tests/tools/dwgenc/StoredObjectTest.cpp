// An object carried on as its source stored it gets the type its class has in the new file:
// the bits after the type shift, and sizes, handle-stream start and CRC follow them. The
// reader's own framing must find everything where it was.
#include <gtest/gtest.h>

#include <span>

#include "ObjectReader.h"
#include "ObjectWriter.h"
#include "StoredObjects.h"

using namespace cad::dwg;

namespace {

const Version kVersions[] = {Version::R13,   Version::R14,   Version::R2000, Version::R2004,
                             Version::R2007, Version::R2010, Version::R2013, Version::R2018};

std::vector<ClassDef> Classes() {
    std::vector<ClassDef> out;
    for (auto [number, name, entity] :
         {std::tuple{500, "MYOBJECT", false}, std::tuple{771, "MYOBJECT2", false},
          std::tuple{502, "MYENTITY", true}, std::tuple{760, "MYENTITY2", true}}) {
        ClassDef c;
        c.number = number;
        c.dxfName = name;
        c.isEntity = entity;
        out.push_back(c);
    }
    return out;
}

ObjectHead Head(int type) {
    ObjectHead h;
    h.type = type;
    h.handle = 0x2A7;
    h.owner = 0x1C;
    h.reactors = {0x1C, 0x31};
    h.xdict = 0x2A8;
    h.xdata.push_back(XdataBlock{0x12, {0x00, 0x04, 0xE8, 0x03, 0x00, 0x00}}); // 1070 1000
    return h;
}

// Fields an undecoded kind never reads: only framing decides whether they are found.
void Body(ObjectWriter& w) {
    w.dat().WriteBL(123456);
    w.dat().WriteBD(2.5);
    w.TV("stored text");
    w.Hd(5, 0x44);
}

struct Case {
    const char* what;
    bool entity;
    int from, to; // 256: a type of another length in every version's code
};
const Case kCases[] = {
    {"object, longer class number", false, 500, 771},
    {"object, to a short type and back", false, 500, 256},
    {"entity, another class", true, 502, 760},
};

TEST(StoredObject, RetypedObjectsFrameAsBeforeInEveryVersion) {
    const std::vector<ClassDef> classes = Classes();
    for (Version v : kVersions) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + " in version " + std::to_string(int(v)));
            EncodeContext ctx;
            ctx.version = v;
            ObjectWriter w(ctx);
            if (c.entity) {
                EntityHead e;
                e.layer = 0x10;
                w.BeginEntity(Head(c.from), e);
            } else {
                w.BeginObject(Head(c.from));
            }
            Body(w);
            const std::vector<uint8_t> original = w.Finish().bytes;
            EXPECT_EQ(StoredType(original, v), c.from);
            const std::vector<uint8_t> moved = WithType(original, v, c.to, c.entity);
            ASSERT_FALSE(moved.empty());
            EXPECT_EQ(StoredType(moved, v), c.to);
            // Back to the first type: the very bytes it started from.
            EXPECT_EQ(WithType(moved, v, c.from, c.entity), original);

            ObjectReader reader(v, 30, classes);
            for (const auto* bytes : {&original, &moved}) {
                bool crcOk = false;
                DwgObject o = reader.Read(std::span<const uint8_t>(*bytes), 0, crcOk);
                EXPECT_TRUE(crcOk);
                EXPECT_EQ(o.error, "");
                EXPECT_EQ(o.handle, 0x2A7u);
                EXPECT_EQ(o.storedLength, bytes->size());
                ASSERT_EQ(o.eed.size(), 1u);
                EXPECT_EQ(o.eed[0].appHandle, 0x12u);
                EXPECT_EQ(o.reactors, (std::vector<uint64_t>{0x1C, 0x31}));
                EXPECT_EQ(o.xdict, 0x2A8u);
                if (c.entity)
                    EXPECT_EQ(o.layerH, 0x10u);
                else
                    EXPECT_EQ(o.owner, 0x1Cu);
            }
        }
    }
}

// Up to 2000 an entity names the entities before and after it in its block: carried on
// into another chain, it names its new neighbours and keeps everything else.
TEST(StoredObject, EntitiesUpTo2000NameTheirNewNeighbours) {
    const std::vector<ClassDef> classes = Classes();
    for (Version v : kVersions) {
        for (int entmode : {0, 2}) {
            SCOPED_TRACE("version " + std::to_string(int(v)) + ", entity mode " +
                         std::to_string(entmode));
            EncodeContext ctx;
            ctx.version = v;
            ObjectWriter w(ctx);
            EntityHead e;
            e.entmode = entmode;
            e.layer = 0x10;
            e.linetypeFlags = 3;
            e.linetype = 0x16;
            e.prev = 0x2A0;
            e.next = 0x2A1;
            w.BeginEntity(Head(502), e);
            Body(w);
            const std::vector<uint8_t> original = w.Finish().bytes;
            const std::vector<uint8_t> relinked = WithLinks(original, v, 0x3000, 0x3010);
            if (v >= Version::R2004) {
                EXPECT_EQ(relinked, original); // no links to change
                continue;
            }
            ASSERT_FALSE(relinked.empty());
            EXPECT_EQ(WithLinks(relinked, v, 0x2A0, 0x2A1), original);
            bool crcOk = false;
            DwgObject o = ObjectReader(v, 30, classes).Read(relinked, 0, crcOk);
            EXPECT_TRUE(crcOk);
            EXPECT_EQ(o.error, "");
            EXPECT_EQ(o.nextH, 0x3010u);
            EXPECT_EQ(o.layerH, 0x10u);
            EXPECT_EQ(o.ltypeH, 0x16u);
            EXPECT_EQ(o.xdict, 0x2A8u);
            EXPECT_EQ(o.reactors, (std::vector<uint64_t>{0x1C, 0x31}));
            if (entmode == 0)
                EXPECT_EQ(o.owner, 0x1Cu);
        }
    }
}

TEST(StoredObject, BytesThatFrameNoObjectGiveNothing) {
    for (Version v : kVersions) {
        EXPECT_TRUE(WithType({}, v, 500, false).empty());
        EXPECT_TRUE(WithType({0x40, 0x00, 0x01}, v, 500, false).empty()); // size past the end
        EXPECT_EQ(StoredType({}, v), -1);
        if (v < Version::R2004)
            EXPECT_TRUE(WithLinks({0x40, 0x00, 0x01}, v, 1, 2).empty());
    }
}

} // namespace
