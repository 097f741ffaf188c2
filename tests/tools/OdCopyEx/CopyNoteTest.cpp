// The copy's note: per kind and with counts, what was converted, kept raw or
// left out, entities told apart from objects, nothing counted twice.
#include "CopyNote.h"
#include "ProxyFixture.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

cad::Entity Raw(const char* kind, bool withGroups) {
    cad::Entity e;
    cad::UnknownEntity u{kind, {}};
    if (withGroups)
        u.tags.push_back(cad::Tag(10, 1.0));
    e.data = u;
    return e;
}

} // namespace

TEST(CopyNote, EachKindInOneClauseWithItsCount) {
    cad::Drawing d;
    auto& ms = d.ModelSpace().entities;
    ms = {Raw("ACAD_TABLE", true), Raw("ACAD_TABLE", true), Raw("LIGHT", false),
          Raw("MULTILEADER", false)};
    struct Case {
        const char* what;
        cad::DxfWriteReport report;
        cad::Version version;
        const char* note;
    } const cases[] = {
        {"written as it was",
         {{}, {}, {{"LIGHT", 1}, {"MULTILEADER", 1}, {"VISUALSTYLE", 2}}},
         cad::Version::AC1032,
         "kept raw as read: entities ACAD_TABLE x2; not decoded from the input, left out: "
         "entities LIGHT x1, MULTILEADER x1, objects MATERIAL x4, VISUALSTYLE x2"},
        {"a version that holds none of them",
         {{{"LWPOLYLINE", 3}},
          {{"ACAD_TABLE", 2}, {"LIGHT", 1}, {"MULTILEADER", 1}},
          {{"VISUALSTYLE", 2}}},
         cad::Version::AC1009,
         "AC1009 converted LWPOLYLINE x3; AC1009 cannot hold ACAD_TABLE x2, LIGHT x1, "
         "MULTILEADER x1; not decoded from the input, left out: objects MATERIAL x4, "
         "VISUALSTYLE x2"},
    };
    cad::ReadNotes notes;
    notes.undecodedObjects = {{"MATERIAL", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(odcopy::DescribeReport(d, c.report, c.version, notes), c.note) << c.what;
}

// A kind taken apart is named as exploded, not as converted; R12 names the
// objects it has no place for, entities never among them.
TEST(CopyNote, ExplodedKindsAndObjectsR12CannotHold) {
    cad::Drawing d;
    d.ModelSpace().entities = {Raw("MULTILEADER", true), Raw("ACAD_TABLE", true)};
    for (const char* kind : {"DICTIONARY", "DICTIONARY", "GROUP"}) {
        cad::Object o;
        o.dxfName = kind;
        d.objects.push_back(o);
    }
    cad::DxfWriteReport r;
    r.converted = {{"LWPOLYLINE", 2}, {"MULTILEADER (exploded)", 1}, {"ACAD_TABLE (exploded)", 1}};
    EXPECT_EQ(odcopy::DescribeReport(d, r, cad::Version::AC1009),
              "AC1009 converted LWPOLYLINE x2; AC1009 exploded into what they draw: ACAD_TABLE x1, "
              "MULTILEADER x1; AC1009 has no objects section, not written: objects DICTIONARY x2, "
              "GROUP x1");
    EXPECT_EQ(odcopy::DescribeReport(d, r, cad::Version::AC1014),
              "AC1014 converted LWPOLYLINE x2; AC1014 exploded into what they draw: ACAD_TABLE x1, "
              "MULTILEADER x1");
}

TEST(CopyNote, WriterCountsTellEntitiesFromObjectsAndRecords) {
    struct Case {
        std::map<std::string, std::size_t> counts;
        const char* list;
    } const cases[] = {
        {{{"LIGHT", 1}, {"objects MLEADERSTYLE", 1}, {"MULTILEADER", 2}},
         "entities LIGHT x1, MULTILEADER x2, objects MLEADERSTYLE x1"},
        {{{"objects DICTIONARY", 5}, {"objects XRECORD", 27}},
         "objects DICTIONARY x5, XRECORD x27"},
        {{{"SHAPE", 1}}, "entities SHAPE x1"},
        // The R12 writer's table records are neither entities nor objects.
        {{{"DIMSTYLE records", 1}, {"SHAPE", 1}, {"VIEW records", 2}},
         "entities SHAPE x1, table records DIMSTYLE x1, VIEW x2"},
        // Parts of a section the model keeps raw (a DXF source's data store).
        {{{"sections ACDSDATA (records other than bodies)", 1}, {"LIGHT", 1}},
         "entities LIGHT x1, sections ACDSDATA (records other than bodies) x1"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odcopy::ListByKind(c.counts), c.list);
}

TEST(CopyNote, NothingToSayIsEmpty) {
    cad::Drawing d;
    d.ModelSpace();
    EXPECT_EQ(odcopy::DescribeReport(d, {}, cad::Version::AC1032), "");
}

// A proxy the file holds is kept raw like any kind; entities of an application class the
// DWG reader kept as proxies are named by their class in a clause of their own, not among
// the records read in part.
TEST(CopyNote, ProxiesOfApplicationClassesHaveAClauseOfTheirOwn) {
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDxf(proxytest::FixturePath(), d).ok);
    ASSERT_NE(proxytest::FindProxy(d), nullptr);
    struct Case {
        const char* what;
        std::map<std::string, std::size_t> keptAsProxy;
        const char* note;
    } const cases[] = {
        {"a proxy of the file's own", {}, "kept raw as read: entities ACAD_PROXY_ENTITY x1"},
        {"one the reader made of a wall",
         {{"AEC_WALL", 1}},
         "read as ACAD_PROXY_ENTITY with their graphics: entities AEC_WALL x1; read in part: "
         "1 SHAPE entities lack their name"},
    };
    for (const Case& c : cases) {
        cad::ReadNotes notes;
        notes.keptAsProxy = c.keptAsProxy;
        if (!c.keptAsProxy.empty())
            notes.remarks = {"1 SHAPE entities lack their name"};
        EXPECT_EQ(odcopy::DescribeReport(d, {}, cad::Version::AC1032, notes), c.note) << c.what;
    }
}
