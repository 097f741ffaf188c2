// The data store of 2013+ files: its segments laid out as the corpus files have them, the
// bodies read back by our reader and found by the independent one, the corpus store rebuilt
// where the drawing keeps its content, and what it cannot hold named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "BitReader.h"
#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "DataStoreWriter.h"
#include "IndependentReaders.h"
#include "acis/DataStore.h"
#include "acis/Wireframe.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- A reading of a store written here from the layout alone (not the writer's code) ----

uint64_t Le(const Bytes& b, size_t at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | (at + size_t(i) < b.size() ? b[at + size_t(i)] : 0);
    return v;
}

struct SegmentView {
    std::string name;
    uint64_t offset = 0, size = 0;
    uint32_t index = 0, revision = 0, systemAt = 0, objectAt = 0;
};
struct StoreView {
    std::vector<uint32_t> header; // the 14 numbers of the store's header
    std::vector<SegmentView> segments;
    // Per data record: its handle, the data segment and its bytes.
    struct Record {
        uint64_t handle = 0;
        uint32_t segment = 0, schema = 0;
        Bytes bytes;
    };
    std::vector<Record> records;
    std::vector<std::string> schemaNames, propertyNames;
};

std::vector<std::string> Names(const Bytes& b, size_t at) {
    std::vector<std::string> out;
    const uint64_t n = Le(b, at, 4);
    at += 4;
    for (uint64_t k = 0; k < n && at < b.size(); ++k) {
        std::string s(reinterpret_cast<const char*>(b.data() + at));
        at += s.size() + 1;
        out.push_back(s);
    }
    return out;
}

StoreView View(const Bytes& b) {
    StoreView v;
    for (size_t k = 0; k < 14; ++k)
        v.header.push_back(uint32_t(Le(b, k * 4, 4)));
    const uint64_t index = v.header[6], count = v.header[8];
    for (uint64_t k = 0; k < count; ++k) {
        SegmentView s;
        s.offset = Le(b, index + 48 + k * 12, 8);
        s.size = Le(b, index + 48 + k * 12 + 8, 4);
        if (s.size) {
            s.name.assign(reinterpret_cast<const char*>(b.data() + s.offset + 2), 6);
            s.index = uint32_t(Le(b, s.offset + 8, 4));
            s.revision = uint32_t(Le(b, s.offset + 24, 4));
            s.systemAt = uint32_t(Le(b, s.offset + 32, 4));
            s.objectAt = uint32_t(Le(b, s.offset + 36, 4));
        }
        v.segments.push_back(s);
    }
    const SegmentView& di = v.segments.at(v.header[10]);
    const uint64_t entries = Le(b, di.offset + 48, 4);
    for (uint64_t k = 0; k < entries; ++k) {
        const size_t e = di.offset + 56 + k * 12;
        StoreView::Record r;
        r.segment = uint32_t(Le(b, e, 4));
        if (r.segment == 0)
            continue;
        r.schema = uint32_t(Le(b, e + 8, 4));
        const SegmentView& d = v.segments.at(r.segment);
        const size_t h = d.offset + 48 + Le(b, e + 4, 4);
        r.handle = Le(b, h + 8, 8);
        const size_t at = d.offset + d.objectAt * 16 + Le(b, h + 16, 4);
        const uint64_t n = Le(b, at, 4);
        r.bytes.assign(b.begin() + long(at + 4), b.begin() + long(at + 4 + n));
        v.records.push_back(std::move(r));
    }
    const SegmentView& si = v.segments.at(v.header[9]);
    v.schemaNames = Names(b, si.offset + si.systemAt * 16);
    for (const SegmentView& s : v.segments)
        if (s.name == "schdat")
            v.propertyNames = Names(b, s.offset + s.systemAt * 16);
    return v;
}

// A body the readers take for the binary form: its signature, some bytes, its end mark.
std::string Body(size_t size, char fill) {
    std::string s = "ACIS BinaryFile";
    s.resize(size - 16, fill);
    return s + std::string("End\x0E\x02of\x0E\x04"
                           "ACIS\x0D\x04"
                           "data",
                           16);
}

// ---- Sections built from given bodies ----

TEST(DwgDataStore, BodiesComeBackFromEveryLayout) {
    struct Case {
        const char* what;
        std::vector<cad::dwg::StoreBody> bodies;
        size_t dataSegments;
    };
    const size_t limit = 0x40000 - 4; // the largest record's data
    const Case cases[] = {
        {"one body", {{0x2E1, Body(200, 'a')}}, 1},
        {"bodies out of handle order",
         {{0x37D, Body(90, 'b')}, {0x176, Body(300, 'c')}, {0x2E1, Body(40, 'd')}},
         1},
        {"bodies beyond one data segment",
         {{0x10, Body(100000, 'e')}, {0x11, Body(100000, 'f')}, {0x12, Body(100000, 'g')}},
         2},
        {"bodies a segment each", {{0x13, Body(150000, 'j')}, {0x14, Body(150000, 'k')}}, 2},
        {"a body of the largest record", {{0x20, Body(limit, 'h')}, {0x21, Body(64, 'i')}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& body : c.bodies)
            ASSERT_TRUE(cad::dwg::FitsStoreRecord(body.data));
        const Bytes store = cad::dwg::DataStoreSection(c.bodies);
        std::map<uint64_t, std::string> want;
        for (const auto& body : c.bodies)
            want[body.handle] = body.data;
        const cad::acis::StoredBodies back = cad::acis::ReadDataStore(store);
        EXPECT_EQ(back.damaged, 0u);
        EXPECT_EQ(back.byHandle, want);

        const StoreView v = View(store);
        EXPECT_EQ(v.header[0], 0x6472616au);
        EXPECT_EQ(v.header[13], store.size()); // the whole store
        // Segments follow each other in index order, each a multiple of 0x80 bytes.
        uint64_t next = 0x80;
        size_t data = 0;
        for (size_t k = 1; k < v.segments.size(); ++k) {
            EXPECT_EQ(v.segments[k].offset, next) << k;
            EXPECT_EQ(v.segments[k].size % 0x80, 0u) << k;
            EXPECT_EQ(v.segments[k].index, k);
            next += v.segments[k].size;
            data += v.segments[k].name == "_data_";
        }
        EXPECT_EQ(next, store.size());
        EXPECT_EQ(data, c.dataSegments);
        // Records by handle, every one under the bodies' schema.
        ASSERT_EQ(v.records.size(), want.size());
        auto w = want.begin();
        for (const auto& r : v.records) {
            EXPECT_EQ(r.handle, w->first);
            EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), w->second);
            EXPECT_EQ(v.schemaNames.at(r.schema), "AcDb3DSolid_ASM_Data");
            ++w;
        }
    }
    EXPECT_FALSE(cad::dwg::FitsStoreRecord(Body(limit + 1, 'x')));
}

// ---- Whole drawings ----

struct Parts {
    cad::dwg::EncodedDrawing d;
    cad::dwg::FileSections s;
};
Parts TakeApart(const Bytes& file) {
    Parts p;
    std::string error;
    EXPECT_TRUE(cad::dwg::TakeApart(file, p.d, p.s, error)) << error;
    return p;
}

Bytes Written(const cad::Drawing& d, cad::Version v, cad::dwg::WriteNote& note) {
    Bytes out;
    EXPECT_TRUE(cad::dwg::WriteDwgBuffer(d, v, out, note).ok);
    return out;
}

// The flag of the common entity data that the store holds the entity's data (2013+).
bool InDataStore(const cad::dwg::EncodedObject& o, cad::dwg::Version v) {
    cad::dwg::BitReader r(o.bytes.data(), o.bytes.size(), v);
    r.MS();
    r.UMC();
    r.OT();
    r.H();
    while (int size = r.BS()) {
        r.H();
        r.SkipBits(size_t(size) * 8);
    }
    if (r.B()) // graphics
        r.SkipBits(r.BLL() * 8);
    r.BB();
    r.BL();
    r.B();
    return r.B();
}

const std::map<uint64_t, const char*> kBodies = {
    {0x176, "REGION"}, {0x2E1, "3DSOLID"}, {0x37D, "REGION"}};

TEST(DwgDataStore, CorpusStoreRebuiltWhereItsContentIsKept) {
    const std::string dir = CorpusDir();
    if (dir.empty() || !fs::exists(dir + "/dwg/example_2018.dwg"))
        GTEST_SKIP() << "corpus not present";
    struct Case {
        const char* file;
        cad::Version v;
    } const cases[] = {{"example_2018.dwg", cad::Version::AC1032},
                       {"example_2013.dwg", cad::Version::AC1027}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes original = ReadBytes(dir + "/dwg/" + c.file);
        cad::Drawing d;
        cad::dwg::ReadReport report;
        ASSERT_TRUE(cad::dwg::ReadDwgBuffer(original.data(), original.size(), d, report).ok);
        // What the reader does not take from the store it names.
        EXPECT_NE(std::find(report.remarks.begin(), report.remarks.end(),
                            "data store: 1 records other than modeler bodies (a layout's "
                            "thumbnail) not read"),
                  report.remarks.end());
        cad::dwg::WriteNote note;
        const Parts ours = TakeApart(Written(d, c.v, note)), theirs = TakeApart(original);
        for (const auto& [kind, n] : note.leftOut)
            EXPECT_EQ(kind.find("modeler"), std::string::npos) << kind;
        const StoreView a = View(ours.s.dataStore), b = View(theirs.s.dataStore);

        // Every body's record as the source stored it; the source's others are of what the
        // model does not hold (a layout's thumbnail), and so are their schema's names.
        std::map<uint64_t, Bytes> kept, source;
        for (const auto& r : a.records)
            kept[r.handle] = r.bytes;
        std::set<std::string> otherSchemas;
        for (const auto& r : b.records) {
            if (kBodies.count(r.handle))
                source[r.handle] = r.bytes;
            else
                otherSchemas.insert(b.schemaNames.at(r.schema));
        }
        EXPECT_EQ(kept, source);
        EXPECT_EQ(otherSchemas, std::set<std::string>{"AcDb_Thumbnail_Schema"});
        std::vector<std::string> schemas;
        for (const std::string& s : b.schemaNames)
            if (!otherSchemas.count(s))
                schemas.push_back(s);
        EXPECT_EQ(a.schemaNames, schemas);
        std::vector<std::string> properties = b.propertyNames;
        std::erase(properties, "Thumbnail_Data");
        properties.erase(std::find(properties.begin(), properties.end(), "AcDbDs::ID"));
        EXPECT_EQ(a.propertyNames, properties);

        // The header as a first save of the 2018 file has it (the 2013 one was saved twice).
        if (c.v == cad::Version::AC1032)
            for (size_t k = 0; k < 13; ++k)
                EXPECT_EQ(a.header[k], b.header[k]) << "header field " << k;
        for (const SegmentView& s : a.segments)
            if (s.size)
                EXPECT_EQ(s.revision, 1u) << s.name;

        // The entities say that the store has their data; the others do not.
        const auto v = ours.d.version;
        for (const auto& o : ours.d.objects)
            if (kBodies.count(o.handle))
                EXPECT_TRUE(InDataStore(o, v)) << std::hex << o.handle;
            else if (o.handle == 0x177) // a POINT
                EXPECT_FALSE(InDataStore(o, v));
    }
}

TEST(DwgDataStore, EveryCorpusBodyReadsBackWithItsRevisionId) {
    const std::string dir = CorpusDir();
    if (dir.empty() || !fs::exists(dir + "/dxf/example_2018.dxf"))
        GTEST_SKIP() << "corpus not present";
    struct Case {
        const char* source;
        cad::Version v;
    } const cases[] = {{"dxf/example_2018.dxf", cad::Version::AC1032},
                       {"dxf/example_2018.dxf", cad::Version::AC1027},
                       {"dwg/example_2000.dwg", cad::Version::AC1032},
                       {"dwg/example_2018.dwg", cad::Version::AC1027},
                       {"dxf/sample_AC1021_ascii.dxf", cad::Version::AC1027}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " as " + std::string(cad::VersionName(c.v)));
        cad::Drawing d;
        ASSERT_TRUE(cad::ReadDrawingFile(dir + "/" + c.source, d).ok);
        cad::dwg::WriteNote note;
        const Bytes out = Written(d, c.v, note);
        cad::Drawing back;
        cad::dwg::ReadReport report;
        ASSERT_TRUE(cad::dwg::ReadDwgBuffer(out.data(), out.size(), back, report).ok);
        EXPECT_FALSE(report.Damaged());
        std::map<uint64_t, std::pair<std::string, std::string>> want, got;
        auto bodies = [](const cad::Drawing& dr, auto& into) {
            for (const cad::Block& b : dr.blocks)
                for (const cad::Entity& e : b.entities)
                    if (const auto* u = e.As<cad::UnknownEntity>();
                        u && (u->dxfName == "REGION" || u->dxfName == "3DSOLID")) {
                        const cad::acis::Edges edges = cad::acis::EdgesOf(*u);
                        std::string id;
                        for (const cad::Tag& t : u->tags)
                            if (t.code == 2)
                                id = t.value;
                        into[e.handle] = {std::to_string(edges.faces) + "/" +
                                              std::to_string(edges.edges.size()),
                                          id};
                    }
        };
        bodies(d, want);
        bodies(back, got);
        // The ids a 2018 DWG gives are those of its DXF twin.
        if (std::string(c.source) == "dwg/example_2018.dwg") {
            cad::Drawing twin;
            ASSERT_TRUE(cad::ReadDrawingFile(dir + "/dxf/example_2018.dxf", twin).ok);
            decltype(want) fromTwin;
            bodies(twin, fromTwin);
            EXPECT_EQ(want, fromTwin);
        }
        // A DXF source's store holds a layout's thumbnail beside the bodies: named.
        if (std::string(c.source) == "dxf/example_2018.dxf")
            EXPECT_EQ(note.leftOut["sections ACDSDATA (records other than bodies)"], 1u);
        ASSERT_FALSE(want.empty());
        // A source before 2013 has no revision ids: the bodies come back with none.
        if (std::string(c.source).find("2018") == std::string::npos)
            for (auto& [h, w] : want)
                w.second = "{00000000-0000-0000-0000-000000000000}";
        EXPECT_EQ(got, want);
    }
}

TEST(DwgDataStore, WhatTheStoreCannotHoldIsNamed) {
    const std::string dir = CorpusDir();
    if (dir.empty() || !fs::exists(dir + "/dwg/example_2018.dwg"))
        GTEST_SKIP() << "corpus not present";
    cad::Drawing base;
    ASSERT_TRUE(cad::ReadDrawingFile(dir + "/dwg/example_2018.dwg", base).ok);
    cad::Block* model = nullptr;
    for (cad::Block& b : base.blocks)
        if (b.IsModelSpace())
            model = &b;
    ASSERT_NE(model, nullptr);
    cad::Handle free = 1;
    for (const cad::Block& b : base.blocks)
        for (const cad::Entity& e : b.entities)
            free = std::max(free, e.handle + 1);
    for (const cad::Object& o : base.objects)
        free = std::max(free, o.handle + 1);
    struct Case {
        const char* kind;
        cad::UnknownEntity body;
        const char* named;
    } const cases[] = {
        {"3DSOLID",
         {"3DSOLID", {cad::Tag(100, "AcDbModelerGeometry")}, Body(0x40000, 'z')},
         "3DSOLID (modeler data over 256 KiB)"},
        // Text of a record whose layout the binary form is not known for.
        {"REGION",
         {"REGION",
          {cad::Tag(100, "AcDbModelerGeometry"), cad::Tag(70, 1), cad::Tag(1, "moo o o o"),
           cad::Tag(1, "9:9 ^ *+0;:,4 ^ *+0\\^ [")}},
         "REGION (text modeler data)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        cad::Drawing d = base;
        for (cad::Block& b : d.blocks)
            if (b.IsModelSpace()) {
                cad::Entity e;
                e.handle = free;
                e.layer = "0";
                e.data = c.body;
                b.entities.push_back(e);
            }
        for (cad::Version v : {cad::Version::AC1027, cad::Version::AC1032}) {
            cad::dwg::WriteNote note;
            const Bytes out = Written(d, v, note);
            EXPECT_EQ(note.leftOut[c.named], 1u);
            cad::Drawing back;
            cad::dwg::ReadReport report;
            ASSERT_TRUE(cad::dwg::ReadDwgBuffer(out.data(), out.size(), back, report).ok);
            const StoreView view = View(TakeApart(out).s.dataStore);
            EXPECT_EQ(view.records.size(), 3u); // the corpus bodies alone
            for (const auto& r : view.records)
                EXPECT_NE(r.handle, free);
        }
    }
}

// A 2013+ file whose store lacks the bodies its entities say it holds is damaged, and the
// entities are left out of a file written from it (named), never copied as they were stored.
TEST(DwgDataStore, EntitiesWhoseBodyTheStoreLacksAreDamageAndLeftOut) {
    const std::string dir = CorpusDir();
    if (dir.empty() || !fs::exists(dir + "/dwg/example_2018.dwg"))
        GTEST_SKIP() << "corpus not present";
    Parts p = TakeApart(ReadBytes(dir + "/dwg/example_2018.dwg"));
    p.d.dataStore.clear();
    Bytes file;
    std::string error;
    ASSERT_TRUE(cad::dwg::LayOutFile(p.d, file, error)) << error;
    cad::Drawing d;
    cad::dwg::ReadReport report;
    ASSERT_TRUE(cad::dwg::ReadDwgBuffer(file.data(), file.size(), d, report).ok);
    EXPECT_TRUE(report.Damaged());
    EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(),
                        "data store: 3 modeler entities without their body"),
              report.warnings.end());
    for (cad::Version v : {cad::Version::AC1027, cad::Version::AC1032}) {
        cad::dwg::WriteNote note;
        const Bytes out = Written(d, v, note);
        EXPECT_EQ(note.leftOut["3DSOLID (modeler data)"], 1u);
        EXPECT_EQ(note.leftOut["REGION (modeler data)"], 2u);
        const Parts back = TakeApart(out);
        EXPECT_TRUE(back.s.dataStore.empty());
        for (const auto& o : back.d.objects)
            EXPECT_FALSE(kBodies.count(o.handle)) << std::hex << o.handle;
    }
}

// The independent reader: no faults beyond its own (it misreads the wireframe part of
// 2013+ solids in the corpus files too), and where it finds bodies (2013 files whose bodies
// end as ASM data), dwg2dxf gives them, read by our DXF reader with the same faces and edges.
TEST(DwgDataStore, IndependentReaderTakesTheStore) {
    const std::string dir = CorpusDir();
    if (dir.empty() || !fs::exists(dir + "/dwg/example_2013.dwg"))
        GTEST_SKIP() << "corpus not present";
    if (!HaveDwg2Dxf())
        GTEST_SKIP() << "dwgread / dwg2dxf not present under ../shared/tools/libredwg";
    const fs::path work = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_data_store";
    fs::create_directories(work);
    struct Case {
        const char* source;
        cad::Version v;
        bool bodiesInDxf;
    } const cases[] = {{"dwg/example_2013.dwg", cad::Version::AC1027, true},
                       {"dwg/example_2018.dwg", cad::Version::AC1032, false},
                       {"dxf/example_2018.dxf", cad::Version::AC1027, false},
                       {"dwg/example_2000.dwg", cad::Version::AC1027, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " as " + std::string(cad::VersionName(c.v)));
        cad::Drawing d;
        ASSERT_TRUE(cad::ReadDrawingFile(dir + "/" + c.source, d).ok);
        cad::dwg::WriteNote note;
        const Bytes out = Written(d, c.v, note);
        const std::string dwg = (work / (fs::path(c.source).stem().string() + "." +
                                         std::string(cad::VersionName(c.v)) + ".dwg"))
                                    .string();
        std::ofstream(dwg, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        EXPECT_EQ(DwgreadFaults(dwg, c.v), "");
        if (!c.bodiesInDxf)
            continue; // bodies of other releases, which dwgread does not look for
        const std::string dxf = dwg + ".dxf";
        Dwg2Dxf(dwg, dxf);
        cad::Drawing back;
        ASSERT_TRUE(cad::ReadDrawingFile(dxf, back).ok);
        std::map<uint64_t, size_t> faces;
        for (const cad::Block& b : back.blocks)
            for (const cad::Entity& e : b.entities)
                if (const auto* u = e.As<cad::UnknownEntity>(); u && kBodies.count(e.handle))
                    faces[e.handle] = cad::acis::EdgesOf(*u).faces;
        EXPECT_EQ(faces, (std::map<uint64_t, size_t>{{0x176, 1}, {0x2E1, 8}, {0x37D, 1}}));
    }
}

} // namespace
