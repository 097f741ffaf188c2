// Kinds the model keeps as their DXF groups, read from DWG: the groups equal
// those of the DXF the writing program saved of the same drawing (reals within
// 1e-9), and every save of one drawing decodes the same kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "ObjectReader.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad;

namespace {

// From the first subclass marker up to the extended data: what comes before
// in an entity (its proxy graphics) is another part's concern.
Tags OwnPart(const Tags& tags) {
    Tags own;
    bool in = false;
    for (const Tag& t : tags) {
        if (t.code >= 1000)
            break;
        in = in || t.code == 100;
        if (in)
            own.push_back(t);
    }
    return own;
}

// The groups of the kind's own part, keyed by handle.
std::map<Handle, Tags> GroupsOf(const Drawing& d, const std::string& kind) {
    std::map<Handle, Tags> out;
    for (const Block& b : d.blocks)
        for (const Entity& e : b.entities)
            if (const auto* u = e.As<UnknownEntity>(); u && u->dxfName == kind)
                out[e.handle] = OwnPart(u->tags);
    for (const Object& o : d.objects)
        if (o.dxfName == kind)
            out[o.handle] = OwnPart(o.tags);
    return out;
}

bool SameValue(const Tag& a, const Tag& b) {
    if (a.value == b.value)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    double x = std::strtod(a.value.c_str(), &endA), y = std::strtod(b.value.c_str(), &endB);
    return endA != a.value.c_str() && *endA == 0 && endB != b.value.c_str() && *endB == 0 &&
           std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// Where two group lists first part, or empty when they agree.
std::string FirstDifference(const Tags& got, const Tags& want) {
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (i >= got.size())
            return "ours ends before group " + std::to_string(want[i].code);
        if (i >= want.size())
            return "ours has more, from group " + std::to_string(got[i].code);
        if (got[i].code != want[i].code || !SameValue(got[i], want[i]))
            return "group #" + std::to_string(i) + ": ours " + std::to_string(got[i].code) + "=" +
                   got[i].value + ", twin " + std::to_string(want[i].code) + "=" + want[i].value;
    }
    return {};
}

} // namespace

// Each save against the DXF that holds the same groups: before 2010 the
// multileader and its style lack the fields 2010 added, a LIGHT before 2007
// gives its colour as one 32-bit value, and 2010 lacks the fields of 2013.
TEST(DwgKindGroups, EqualTheDxfTwinsKindByKind) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    struct Case {
        const char* dwg;
        const char* twin;
        std::vector<std::string> kinds;
    };
    const std::vector<std::string> all = {"MULTILEADER", "MLEADERSTYLE", "LIGHT"};
    const Case cases[] = {
        {"example_r14", "example_2000", all},
        {"example_2000", "example_2000", all},
        {"example_2004", "example_2000", all},
        {"example_2007", "example_2000", {"MULTILEADER", "MLEADERSTYLE"}},
        {"example_2007", "example_2018", {"LIGHT"}},
        {"example_2010", "example_2018", {"LIGHT"}},
        {"example_2013", "example_2018", all},
        {"example_2018", "example_2018", all},
    };
    std::map<std::string, Drawing> twins;
    for (const char* t : {"example_2000", "example_2018"})
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/" + t + ".dxf", twins[t]).ok) << t;
    for (const Case& c : cases) {
        Drawing dwg;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/" + c.dwg + ".dwg", dwg).ok) << c.dwg;
        for (const std::string& kind : c.kinds) {
            SCOPED_TRACE(std::string(c.dwg) + " " + kind);
            std::map<Handle, Tags> got = GroupsOf(dwg, kind), want = GroupsOf(twins[c.twin], kind);
            ASSERT_FALSE(want.empty());
            ASSERT_EQ(got.size(), want.size());
            for (const auto& [handle, tags] : want) {
                ASSERT_TRUE(got.count(handle)) << "handle " << handle;
                EXPECT_EQ(FirstDifference(got[handle], tags), "") << "handle " << handle;
            }
        }
    }
}

// The class kinds are found through the classes section in every version:
// each save has the same entity kinds, each with its groups.
TEST(DwgKindGroups, EverySaveDecodesTheSameKinds) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    auto kinds = [](const Drawing& d) {
        std::map<std::string, int> n;
        for (const Block& b : d.blocks)
            for (const Entity& e : b.entities) {
                const auto* u = e.As<UnknownEntity>();
                // A kind known only by name is not decoded; solids have a helper of their own.
                if (u && u->tags.empty() && u->dxfName != "3DSOLID" && u->dxfName != "REGION")
                    ++n["undecoded " + u->dxfName];
                else
                    ++n[e.DxfName()];
            }
        return n;
    };
    Drawing first;
    ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_2000.dwg", first).ok);
    const std::map<std::string, int> want = kinds(first);
    EXPECT_EQ(want.count("MULTILEADER"), 1u);
    EXPECT_EQ(want.count("LIGHT"), 1u);
    for (const char* v : {"2004", "2007", "2010", "2013", "2018"}) {
        Drawing d;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_" + std::string(v) + ".dwg", d).ok);
        EXPECT_EQ(kinds(d), want) << v;
    }
}

// A SHAPE of an R14 file (one object with its size and CRC): its placement
// and the shape file it takes its shape from; the defaults stay out as a DXF
// leaves them out.
TEST(DwgKindGroups, ShapeKeepsItsPlacement) {
    const uint8_t object[] = {0x26, 0x00, 0x48, 0x40, 0x7D, 0x67, 0x48, 0x00, 0x00, 0x01, 0x5B,
                              0x14, 0xAF, 0x3D, 0x96, 0x39, 0x59, 0xA1, 0x48, 0x04, 0x20, 0xD5,
                              0x14, 0x35, 0x41, 0x08, 0x8A, 0x04, 0xCD, 0x32, 0xF4, 0xC0, 0x18,
                              0x28, 0x87, 0xA0, 0x30, 0x28, 0xF9, 0xED, 0x38, 0x74};
    const std::vector<dwg::ClassDef> noClasses;
    for (dwg::Version v : {dwg::Version::R13, dwg::Version::R14}) {
        dwg::ObjectReader reader(v, 30, noClasses);
        bool crcOk = false;
        dwg::DwgObject o = reader.Read(std::span(object, sizeof object), 0, crcOk);
        EXPECT_TRUE(crcOk);
        ASSERT_EQ(o.error, "");
        EXPECT_EQ(o.handle, 0xF5u);
        EXPECT_EQ(o.styleH, 0xF3u);
        const auto* u = o.entity.As<UnknownEntity>();
        ASSERT_TRUE(u);
        EXPECT_EQ(u->dxfName, "SHAPE");
        const Tags want = {Tag(100, "AcDbShape"), Tag(10, 3.350484266308927),
                           Tag(20, 4.282869437831895), Tag(30, 0.0), Tag(40, 1.0)};
        EXPECT_EQ(FirstDifference(u->tags, want), "");
    }
}
