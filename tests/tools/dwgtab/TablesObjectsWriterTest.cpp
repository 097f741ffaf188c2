// The plan, tables and objects of whole drawings: encoded for each version, laid out and
// read back by our reader, they come back whole (no damage, no CRC error), with their
// handles, records, blocks and objects; what a source lacks is created.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "CorpusFiles.h"
#include "WritePlan.h"
#include "WriterTypes.h"
#include "cad/DxfReader.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"

namespace cad::dwg {
namespace {

const cad::Version kTargets[] = {cad::Version::AC1012, cad::Version::AC1014, cad::Version::AC1015,
                                 cad::Version::AC1018, cad::Version::AC1024, cad::Version::AC1027,
                                 cad::Version::AC1032};

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Encodes, lays out and reads back; the report must show a sound file.
Drawing WriteAndRead(const Drawing& d, cad::Version v, EncodedDrawing* encoded = nullptr) {
    EncodedDrawing enc;
    std::string error;
    EXPECT_TRUE(EncodeDrawing(d, v, enc, error)) << error;
    std::vector<uint8_t> file;
    EXPECT_TRUE(LayOutFile(enc, file, error)) << error;
    Drawing back;
    ReadReport r;
    Status st = ReadDwgBuffer(file.data(), file.size(), back, r);
    EXPECT_TRUE(st.ok) << st.message;
    EXPECT_EQ(r.crcErrors, 0u);
    EXPECT_EQ(r.damagedObjects, 0u);
    EXPECT_EQ(r.unreadableObjects, 0u);
    EXPECT_EQ(r.orphanEntities, 0u);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    // What our reader does not decode comes back undecoded: what was carried on as the
    // source stored it, and kinds encoded from their groups alone; nothing else.
    for (const auto& [kind, n] : r.undecodedObjects)
        EXPECT_TRUE(enc.note.stored.count("objects " + kind) || kind == "MLEADERSTYLE") << kind;
    if (encoded)
        *encoded = std::move(enc);
    return back;
}

const Object* FindObject(const Drawing& d, Handle h) {
    for (const Object& o : d.objects)
        if (o.handle == h)
            return &o;
    return nullptr;
}

std::map<std::string, Handle> Entries(const Object& dict) {
    std::map<std::string, Handle> out;
    for (size_t i = 0; i + 1 < dict.tags.size(); ++i)
        if (dict.tags[i].code == 3 &&
            (dict.tags[i + 1].code == 350 || dict.tags[i + 1].code == 360))
            out[dict.tags[i].value] = ParseHandle(dict.tags[i + 1].value);
    return out;
}

// The groups of one subclass of an object (after its 100 marker).
std::vector<Tag> Subclass(const Object& o, const std::string& marker) {
    std::vector<Tag> out;
    bool in = false;
    for (const Tag& t : o.tags) {
        if (t.code == 100) {
            in = t.value == marker;
            continue;
        }
        if (in && t.code < 1000)
            out.push_back(t);
    }
    return out;
}

// Tables, blocks and objects of `back` against the plan's drawing they were written from.
void ExpectSameContent(const Drawing& planned, const Drawing& back, cad::Version v) {
    const Tables &a = planned.tables, &b = back.tables;
    ASSERT_EQ(a.layers.records.size(), b.layers.records.size());
    for (const Layer& l : a.layers.records) {
        SCOPED_TRACE("layer " + l.name);
        const Layer* m = b.layers.Find(l.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->handle, l.handle);
        EXPECT_EQ(m->color.index, l.color.index);
        if (v >= cad::Version::AC1018)
            EXPECT_EQ(m->color.rgb, l.color.rgb);
        EXPECT_EQ(Upper(m->linetype), Upper(l.linetype));
        EXPECT_EQ(m->flags & 7, l.flags & 7);
        if (v >= cad::Version::AC1015) {
            EXPECT_EQ(m->lineweight, l.lineweight);
            EXPECT_EQ(m->plot, l.plot);
        }
    }
    ASSERT_EQ(a.linetypes.records.size(), b.linetypes.records.size());
    for (const Linetype& l : a.linetypes.records) {
        SCOPED_TRACE("linetype " + l.name);
        const Linetype* m = b.linetypes.Find(l.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->handle, l.handle);
        EXPECT_EQ(m->description, l.description);
        EXPECT_EQ(m->patternLength, l.patternLength);
        ASSERT_EQ(m->elements.size(), l.elements.size());
        for (size_t i = 0; i < l.elements.size(); ++i) {
            EXPECT_EQ(m->elements[i].length, l.elements[i].length);
            EXPECT_EQ(m->elements[i].type, l.elements[i].type);
            if (l.elements[i].type & 2)
                EXPECT_EQ(m->elements[i].text, l.elements[i].text);
        }
    }
    ASSERT_EQ(a.styles.records.size(), b.styles.records.size());
    for (const TextStyle& s : a.styles.records) {
        SCOPED_TRACE("style " + s.name);
        // Shape files are styles without a name: found by handle.
        const TextStyle* m = nullptr;
        for (const TextStyle& t : b.styles.records)
            if (t.handle == s.handle)
                m = &t;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, s.name);
        EXPECT_EQ(m->flags & 5, s.flags & 5);
        EXPECT_EQ(m->font, s.font);
        EXPECT_EQ(m->bigFont, s.bigFont);
        EXPECT_EQ(m->height, s.height);
        EXPECT_EQ(m->widthFactor, s.widthFactor);
        EXPECT_NEAR(m->oblique, s.oblique, 1e-12);
    }
    ASSERT_EQ(a.dimstyles.records.size(), b.dimstyles.records.size());
    for (const DimStyle& s : a.dimstyles.records) {
        SCOPED_TRACE("dimstyle " + s.name);
        const DimStyle* m = b.dimstyles.Find(s.name);
        ASSERT_NE(m, nullptr);
        // The sizes every version stores.
        for (int code : {40, 41, 42, 43, 44, 140, 141, 147})
            for (const Tag& t : s.extra)
                if (t.code == code)
                    for (const Tag& u : m->extra)
                        if (u.code == code)
                            EXPECT_EQ(u.AsDouble(), t.AsDouble()) << "group " << code;
    }
    auto sameNames = [](const Table<GenericRecord>& x, const Table<GenericRecord>& y,
                        const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(x.records.size(), y.records.size());
        for (size_t i = 0; i < x.records.size(); ++i) {
            EXPECT_EQ(y.records[i].name, x.records[i].name);
            EXPECT_EQ(y.records[i].handle, x.records[i].handle);
        }
    };
    sameNames(a.vports, b.vports, "vports");
    sameNames(a.views, b.views, "views");
    sameNames(a.ucss, b.ucss, "ucs");
    sameNames(a.appids, b.appids, "appids");

    ASSERT_EQ(planned.blocks.size(), back.blocks.size());
    for (const Block& blk : planned.blocks) {
        SCOPED_TRACE("block " + blk.name);
        const Block* m = back.FindBlock(blk.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->recordHandle, blk.recordHandle);
        EXPECT_EQ(m->beginHandle, blk.beginHandle);
        EXPECT_EQ(m->endHandle, blk.endHandle);
        EXPECT_EQ(m->flags & 15, blk.flags & 15);
        EXPECT_EQ(m->base.x, blk.base.x);
        EXPECT_EQ(Upper(m->layer), Upper(blk.layer));
        // The layout handle follows the record's insert handles: equal only when these
        // were stored as counted.
        if (v >= cad::Version::AC1015) {
            EXPECT_EQ(m->layout, blk.IsLayout() ? blk.layout : 0);
            if (blk.IsLayout())
                EXPECT_NE(m->layout, 0u); // made when the source has none
        }
    }
}

// The objects written come back with their handles, kinds, owners and entries.
void ExpectObjects(const Drawing& planned, const Drawing& back) {
    std::set<Handle> written;
    for (const Object& o : back.objects)
        written.insert(o.handle);
    for (const Object& o : back.objects) {
        SCOPED_TRACE(o.dxfName + " " + FormatHandle(o.handle));
        const Object* src = FindObject(planned, o.handle);
        ASSERT_NE(src, nullptr);
        // Our reader gives every dictionary as DICTIONARY, with or without default.
        const bool dictionary =
            src->dxfName == "DICTIONARY" || src->dxfName == "ACDBDICTIONARYWDFLT";
        EXPECT_EQ(o.dxfName, dictionary ? std::string("DICTIONARY") : src->dxfName);
        if (dictionary) {
            std::map<std::string, Handle> want;
            for (const auto& [k, h] : Entries(*src))
                if (written.count(h))
                    want[k] = h;
            EXPECT_EQ(Entries(o), want);
        }
        if (src->dxfName == "LAYOUT" || src->dxfName == "SCALE" || src->dxfName == "MLINESTYLE" ||
            src->dxfName == "DICTIONARYVAR" || src->dxfName == "SORTENTSTABLE" ||
            src->dxfName == "RASTERVARIABLES") {
            // Names and values of the groups the kind stores, as the source gave them.
            static const std::map<std::string, std::pair<std::string, std::vector<int>>> kCompared =
                {{"LAYOUT", {"AcDbLayout", {1, 70, 71}}},
                 {"SCALE", {"AcDbScale", {300, 140, 141, 290}}},
                 {"MLINESTYLE", {"AcDbMlineStyle", {2, 3, 71}}},
                 {"DICTIONARYVAR", {"DictionaryVariables", {1}}},
                 {"SORTENTSTABLE", {"AcDbSortentsTable", {330, 331, 5}}},
                 {"RASTERVARIABLES", {"AcDbRasterVariables", {70, 71, 72}}}};
            const auto& [marker, codes] = kCompared.at(src->dxfName);
            std::vector<Tag> x = Subclass(*src, marker), y = Subclass(o, marker);
            for (int code : codes)
                for (const Tag& t : x)
                    if (t.code == code) {
                        const Tag* u = nullptr;
                        for (const Tag& k : y)
                            if (k.code == code && !u)
                                u = &k;
                        ASSERT_NE(u, nullptr) << "group " << code;
                        if (TypeOfCode(code) == TagType::String)
                            EXPECT_EQ(u->value, t.value) << "group " << code;
                        else
                            EXPECT_EQ(u->AsDouble(), t.AsDouble()) << "group " << code;
                        break;
                    }
        }
    }
}

class CorpusDrawings : public ::testing::TestWithParam<cad::Version> {};

TEST_P(CorpusDrawings, ComeBackWithTheirTablesBlocksAndObjects) {
    const cad::Version v = GetParam();
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found at " << QUILLON_CORPUS_DIR;
    const std::string dir = CorpusDir();
    for (const char* name :
         {"/dxf/sample_2000.dxf", "/dxf/example_2018.dxf", "/dxf/example_r12.dxf",
          "/dxf/sample_AC1021_ascii.dxf", "/dxf/example_r14.dxf", "/dwg/example_2000.dwg",
          "/dwg/example_r14.dwg", "/dwg/entities-2018/Leader.dwg"}) {
        SCOPED_TRACE(std::string(name) + " as " + std::string(cad::VersionName(v)));
        Drawing src;
        ASSERT_TRUE(ReadDrawingFile(dir + name, src).ok);
        WritePlan plan = MakeWritePlan(src, v);
        EncodedDrawing enc;
        Drawing back = WriteAndRead(src, v, &enc);
        ExpectSameContent(plan.drawing, back, v);
        ExpectObjects(plan.drawing, back);
        // Every object of the source is written or named in the note, once.
        size_t noted = 0;
        for (const auto& [k, n] : enc.note.written)
            if (k.rfind("objects ", 0) == 0)
                noted += n;
        for (const auto& [k, n] : enc.note.leftOut)
            if (k.rfind("objects ", 0) == 0)
                noted += n;
        EXPECT_EQ(noted, plan.drawing.objects.size() - plan.created.size());
        // HANDSEED above every handle written.
        for (const EncodedObject& o : enc.objects)
            EXPECT_LT(o.handle, enc.handseed);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, CorpusDrawings, ::testing::ValuesIn(kTargets),
                         [](const auto& info) {
                             return std::string(cad::VersionName(info.param));
                         });

// A drawing with nothing but a line, as an R12 DXF gives it.
Drawing Minimal() {
    Drawing d;
    d.version = cad::Version::AC1009;
    Entity line;
    line.layer = "Walls";
    line.data = Line{{0, 0, 0}, {10, 5, 0}};
    d.ModelSpace().entities.push_back(line);
    Block& extra = d.AddBlock("*Paper_Space0"); // a further layout without its LAYOUT
    Entity circle;
    circle.data = Circle{{1, 2, 0}, 3};
    extra.entities.push_back(circle);
    return d;
}

class RequiredObjects : public ::testing::TestWithParam<cad::Version> {};

TEST_P(RequiredObjects, AreCreatedWhenTheSourceLacksThem) {
    const cad::Version v = GetParam();
    EncodedDrawing enc;
    Drawing back = WriteAndRead(Minimal(), v, &enc);
    for (const char* name : {"0", "Walls"})
        EXPECT_NE(back.tables.layers.Find(name), nullptr) << name;
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"})
        EXPECT_NE(back.tables.linetypes.Find(name), nullptr) << name;
    EXPECT_NE(back.tables.styles.Find("Standard"), nullptr);
    EXPECT_NE(back.tables.dimstyles.Find("Standard"), nullptr);
    EXPECT_NE(back.tables.appids.Find("ACAD"), nullptr);
    EXPECT_FALSE(back.tables.vports.records.empty());
    ASSERT_NE(back.FindBlock("*Paper_Space0"), nullptr);
    EXPECT_EQ(back.FindBlock("*Paper_Space0")->entities.size(), 1u);
    ASSERT_EQ(back.FindBlock("*Model_Space")->entities.size(), 1u);
    EXPECT_EQ(back.FindBlock("*Model_Space")->entities[0].layer, "Walls");

    ASSERT_FALSE(back.objects.empty());
    const Object& root = back.objects.front();
    EXPECT_EQ(root.handle, enc.roots.namedObjects);
    std::map<std::string, Handle> entries = Entries(root);
    ASSERT_TRUE(entries.count("ACAD_GROUP"));
    ASSERT_TRUE(entries.count("ACAD_MLINESTYLE"));
    EXPECT_EQ(entries["ACAD_GROUP"], enc.roots.groupDict);
    const Object* styles = FindObject(back, entries["ACAD_MLINESTYLE"]);
    ASSERT_NE(styles, nullptr);
    EXPECT_TRUE(Entries(*styles).count("Standard"));
    if (v >= cad::Version::AC1015) {
        ASSERT_TRUE(entries.count("ACAD_LAYOUT"));
        const Object* layouts = FindObject(back, entries["ACAD_LAYOUT"]);
        ASSERT_NE(layouts, nullptr);
        // Every layout block has its LAYOUT, and the LAYOUT names its block.
        std::map<std::string, Handle> los = Entries(*layouts);
        EXPECT_EQ(los.size(), 3u);
        for (const Block& b : back.blocks) {
            if (!b.IsLayout())
                continue;
            SCOPED_TRACE(b.name);
            const Object* lo = FindObject(back, b.layout);
            ASSERT_NE(lo, nullptr);
            EXPECT_EQ(lo->dxfName, "LAYOUT");
            bool names = false;
            for (const Tag& t : lo->tags)
                names = names || (t.code == 330 && ParseHandle(t.value) == b.recordHandle);
            EXPECT_TRUE(names);
        }
        EXPECT_TRUE(entries.count("ACAD_PLOTSTYLENAME"));
    }
    for (const EncodedObject& o : enc.objects)
        EXPECT_LT(o.handle, enc.handseed);
    // What the writer made is not counted as the source's.
    for (const auto& [kind, n] : enc.note.written)
        EXPECT_NE(kind.rfind("objects ", 0), 0u) << kind;
}

INSTANTIATE_TEST_SUITE_P(Versions, RequiredObjects, ::testing::ValuesIn(kTargets),
                         [](const auto& info) {
                             return std::string(cad::VersionName(info.param));
                         });

TEST(WritePlan, KeepsADxfSourcesHandlesAndNumbersTheRestAfterThem) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found at " << QUILLON_CORPUS_DIR;
    Drawing src;
    ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/sample_2018.dxf", src).ok);
    const Handle seed = src.NextHandle();
    WritePlan plan = MakeWritePlan(src, cad::Version::AC1015);
    for (const Layer& l : src.tables.layers.records)
        EXPECT_EQ(plan.drawing.tables.layers.Find(l.name)->handle, l.handle) << l.name;
    for (const Block& b : src.blocks) {
        EXPECT_EQ(plan.drawing.FindBlock(b.name)->recordHandle, b.recordHandle) << b.name;
        for (size_t i = 0; i < b.entities.size(); ++i)
            EXPECT_EQ(plan.drawing.FindBlock(b.name)->entities[i].handle, b.entities[i].handle);
    }
    // The viewport entity header control of 2000 is new: numbered after the source's.
    EXPECT_GE(plan.vxControl, seed);
    EXPECT_GT(plan.handseed(), plan.vxControl);
    EXPECT_EQ(plan.Find(RecordKind::Layer, "0"), src.tables.layers.Find("0")->handle);
    EXPECT_EQ(plan.Find(RecordKind::Linetype, "bylayer"),
              src.tables.linetypes.Find("ByLayer")->handle);
    EXPECT_EQ(plan.Find(RecordKind::Block, "*MODEL_SPACE"), plan.roots.modelSpaceRecord);
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// The header variables our reader takes over come back as the DXF source gave them.
TEST_P(CorpusDrawings, KeepTheHeaderVariablesOfTheSource) {
    const cad::Version v = GetParam();
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found at " << QUILLON_CORPUS_DIR;
    Drawing src;
    ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_2018.dxf", src).ok);
    Drawing back = WriteAndRead(src, v);
    struct Var {
        const char* name;
        cad::Version since;
    };
    const Var kVars[] = {
        {"$INSBASE", cad::Version::AC1012},    {"$EXTMIN", cad::Version::AC1012},
        {"$EXTMAX", cad::Version::AC1012},     {"$LIMMIN", cad::Version::AC1012},
        {"$LIMMAX", cad::Version::AC1012},     {"$FILLMODE", cad::Version::AC1012},
        {"$LTSCALE", cad::Version::AC1012},    {"$TEXTSIZE", cad::Version::AC1012},
        {"$TEXTSTYLE", cad::Version::AC1012},  {"$CLAYER", cad::Version::AC1012},
        {"$CELTYPE", cad::Version::AC1012},    {"$CELTSCALE", cad::Version::AC1012},
        {"$DIMSTYLE", cad::Version::AC1012},   {"$DIMSCALE", cad::Version::AC1012},
        {"$LUNITS", cad::Version::AC1012},     {"$LUPREC", cad::Version::AC1012},
        {"$AUNITS", cad::Version::AC1012},     {"$AUPREC", cad::Version::AC1012},
        {"$ANGBASE", cad::Version::AC1012},    {"$ANGDIR", cad::Version::AC1012},
        {"$PDMODE", cad::Version::AC1012},     {"$PDSIZE", cad::Version::AC1012},
        {"$TILEMODE", cad::Version::AC1012},   {"$TDCREATE", cad::Version::AC1012},
        {"$TDUPDATE", cad::Version::AC1012},   {"$PEXTMAX", cad::Version::AC1012},
        {"$CELWEIGHT", cad::Version::AC1015},  {"$LWDISPLAY", cad::Version::AC1015},
        {"$INSUNITS", cad::Version::AC1015},   {"$FINGERPRINTGUID", cad::Version::AC1015},
        {"$VERSIONGUID", cad::Version::AC1015}};
    for (const Var& var : kVars) {
        if (v < var.since)
            continue;
        SCOPED_TRACE(var.name);
        const HeaderVar* a = src.FindHeader(var.name);
        const HeaderVar* b = back.FindHeader(var.name);
        if (!a)
            continue;
        ASSERT_NE(b, nullptr);
        for (const Tag& t : a->values)
            for (const Tag& u : b->values)
                if (u.code == t.code) {
                    if (TypeOfCode(t.code) == TagType::String)
                        EXPECT_EQ(Upper(u.value), Upper(t.value));
                    else
                        EXPECT_NEAR(u.AsDouble(), t.AsDouble(), 1e-7 * (1 + std::abs(t.AsDouble())))
                            << "group " << t.code;
                }
    }
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// An entity the encoders cannot write is named in the note once, its neighbours still
// form a sound chain, and a group that listed it no longer does.
TEST_P(RequiredObjects, AnEntityLeftOutIsNamedAndNothingPointsAtIt) {
    const cad::Version v = GetParam();
    Drawing d = Minimal();
    Block& ms = d.ModelSpace();
    Entity leader;
    leader.handle = 0x500;
    leader.data = UnknownEntity{"MULTILEADER", {Tag(10, 1.0), Tag(20, 2.0), Tag(30, 0.0)}};
    ms.entities.insert(ms.entities.begin(), leader);
    Entity second = ms.entities.back();
    second.handle = 0x501;
    ms.entities.push_back(second);
    // A group of the two: written as a group of the one that is kept.
    WritePlan bare = MakeWritePlan(d, v);
    Handle groups = bare.roots.groupDict;
    Object group;
    group.dxfName = "GROUP";
    group.handle = 0x600;
    group.owner = groups;
    group.tags = {Tag(5, "600"),
                  Tag(330, FormatHandle(groups)),
                  Tag(100, "AcDbGroup"),
                  Tag(300, "two"),
                  Tag(70, 0),
                  Tag(71, 1),
                  Tag(340, "500"),
                  Tag(340, "501")};
    d.objects = bare.drawing.objects;
    d.objects.push_back(group);
    for (Object& o : d.objects)
        if (o.handle == groups)
            o.tags.insert(o.tags.end(), {Tag(3, "two"), Tag(350, "600")});
    d.tables = bare.drawing.tables;
    for (Block& b : d.blocks)
        if (const Block* p = bare.drawing.FindBlock(b.name)) {
            b.recordHandle = p->recordHandle;
            b.beginHandle = p->beginHandle;
            b.endHandle = p->endHandle;
            b.layout = p->layout;
        }

    EncodedDrawing enc;
    Drawing back = WriteAndRead(d, v, &enc);
    // R13 and R14 take a multileader apart: with nothing to stand in, it is named as dropped;
    // later versions cannot write one without its context data.
    if (v < cad::Version::AC1015)
        EXPECT_EQ(enc.note.dropped["MULTILEADER"], 1u);
    else
        EXPECT_EQ(enc.note.leftOut["MULTILEADER (no context data)"], 1u);
    EXPECT_EQ(enc.note.written["LINE"], 2u);
    ASSERT_EQ(back.FindBlock("*Model_Space")->entities.size(), 2u);
    const Object* g = FindObject(back, 0x600);
    ASSERT_NE(g, nullptr);
    std::vector<std::string> members;
    for (const Tag& t : g->tags)
        if (t.code == 340)
            members.push_back(t.value);
    EXPECT_EQ(members, std::vector<std::string>{"501"});
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// Objects a source gives without a handle, or with one another object has, are numbered
// anew; an XRECORD's binary group that is not hex does not stop the writer.
TEST(WritePlan, ObjectsWithoutOrWithSharedHandlesGetTheirOwn) {
    Drawing d = Minimal();
    WritePlan bare = MakeWritePlan(d, cad::Version::AC1015);
    d.objects = bare.drawing.objects;
    d.tables = bare.drawing.tables;
    const Handle root = bare.roots.namedObjects;
    auto xrecord = [&](Handle h, const char* binary) {
        Object o;
        o.dxfName = "XRECORD";
        o.handle = h;
        o.owner = root;
        o.tags = {Tag(330, FormatHandle(root)), Tag(100, "AcDbXrecord"), Tag(280, 1),
                  Tag(1, "text"), Tag(310, binary)};
        return o;
    };
    d.objects.push_back(xrecord(0, "ABCD"));
    d.objects.push_back(xrecord(0x7000, "ZZ"));
    d.objects.push_back(xrecord(0x7000, "0102"));
    EncodedDrawing enc;
    Drawing back = WriteAndRead(d, cad::Version::AC1015, &enc);
    std::set<Handle> handles;
    for (const EncodedObject& o : enc.objects) {
        EXPECT_NE(o.handle, 0u);
        EXPECT_TRUE(handles.insert(o.handle).second) << FormatHandle(o.handle);
    }
    EXPECT_EQ(enc.note.written["objects XRECORD"], 3u);
    size_t xrecords = 0;
    for (const Object& o : back.objects)
        xrecords += o.dxfName == "XRECORD";
    EXPECT_EQ(xrecords, 3u);
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// Names outside ASCII: in the drawing's code page up to 2004, UTF-16 from 2007 on; what
// the code page cannot hold is escaped, never dropped.
TEST_P(RequiredObjects, NamesOutsideAsciiComeBack) {
    const cad::Version v = GetParam();
    Drawing d = Minimal();
    d.codepage = "ANSI_1252";
    Layer l;
    l.name = "Mauer-\xC3\x84"; // Ä
    d.tables.layers.records.push_back(l);
    Layer cjk;
    cjk.name = "\xE5\xA2\x99"; // U+5899, not in the Western code page
    d.tables.layers.records.push_back(cjk);
    TextStyle s;
    s.name = "Schrift-\xC3\x9F"; // ß
    s.font = "romans.shx";
    d.tables.styles.records.push_back(s);
    Drawing back = WriteAndRead(d, v);
    EXPECT_NE(back.tables.layers.Find("Mauer-\xC3\x84"), nullptr);
    EXPECT_NE(back.tables.styles.Find("Schrift-\xC3\x9F"), nullptr);
    const char* cjkBack = v >= cad::Version::AC1024 ? "\xE5\xA2\x99" : "\\U+5899";
    EXPECT_NE(back.tables.layers.Find(cjkBack), nullptr) << cjkBack;
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// A dimension style's arrow block: by record from 2000 on, by name before.
TEST_P(RequiredObjects, DimensionStyleArrowsKeepTheirBlock) {
    const cad::Version v = GetParam();
    Drawing d = Minimal();
    Block& tick = d.AddBlock("_ArchTick");
    tick.recordHandle = 0x300;
    Entity l;
    l.data = Line{{-1, -1, 0}, {1, 1, 0}};
    tick.entities.push_back(l);
    DimStyle ds;
    ds.name = "Arch";
    ds.extra = {Tag(40, 1.0), Tag(342, "300")};
    d.tables.dimstyles.records.push_back(ds);
    DimStyle byName; // as an R13/R14 source has it
    byName.name = "Arch14";
    byName.extra = {Tag(40, 1.0), Tag(5, "_ArchTick")};
    d.tables.dimstyles.records.push_back(byName);
    Drawing back = WriteAndRead(d, v);
    for (const char* style : {"Arch", "Arch14"}) {
        SCOPED_TRACE(style);
        const DimStyle* m = back.tables.dimstyles.Find(style);
        ASSERT_NE(m, nullptr);
        std::string name;
        Handle record = 0;
        for (const Tag& t : m->extra) {
            if (t.code == 5)
                name = t.value;
            if (t.code == 342)
                record = ParseHandle(t.value);
        }
        if (v <= cad::Version::AC1014)
            EXPECT_EQ(name, "_ArchTick");
        else
            EXPECT_EQ(record, 0x300u);
    }
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// Objects the preparation for the version lets go are named in the note, not lost
// silently: here a source whose objects do not start with the root dictionary.
TEST(WritePlan, ObjectsLetGoAreNamed) {
    Drawing d = Minimal();
    Object x;
    x.dxfName = "XRECORD";
    x.handle = 0x700;
    x.tags = {Tag(5, "700"), Tag(330, "0"), Tag(100, "AcDbXrecord"), Tag(280, 1), Tag(1, "a")};
    d.objects.push_back(x);
    EncodedDrawing enc;
    WriteAndRead(d, cad::Version::AC1015, &enc);
    EXPECT_EQ(enc.note.unowned["objects XRECORD"], 1u);
    EXPECT_EQ(enc.note.written.count("objects XRECORD"), 0u);
}

} // namespace
} // namespace cad::dwg

namespace cad::dwg {
namespace {

// Extended data of an application with nothing storable (a fuzzed source's) is left out
// whole: an empty block would end the object's extended data early and misplace the rest.
TEST_P(RequiredObjects, ExtendedDataWithNothingStorableLeavesTheEntitySound) {
    const cad::Version v = GetParam();
    Drawing d = Minimal();
    Entity& line = d.ModelSpace().entities.front();
    line.xdata = {Tag(1001, "ACAD"), Tag(102, "not extended data"), Tag(70, 0)};
    EncodedDrawing enc;
    Drawing back = WriteAndRead(d, v, &enc);
    ASSERT_EQ(back.ModelSpace().entities.size(), 1u);
    EXPECT_TRUE(back.ModelSpace().entities.front().As<Line>());
}

} // namespace
} // namespace cad::dwg
