// Object kinds described by field tables (associative framework, dynamic blocks, solid
// history): read from the corpus DWG files they give the groups of the DXF the writing
// program saved of the same drawing; encoded again in their own version they give the
// bits the file stored; written from DXF in every version that holds them they come back
// through our reader with the same groups, and the independent reader finds nothing wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "FieldKinds.h"
#include "GroupValues.h"
#include "IndependentReaders.h"
#include "ObjectReader.h"
#include "ObjectWriter.h"
#include "StoredObjects.h"
#include "cad/Handle.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "WrittenDwg.h"

namespace fs = std::filesystem;

namespace {

// Each table-described object of the drawing by handle: its groups from the first
// subclass marker up to extended data (some kinds have groups of codes from 1010 on).
std::map<cad::Handle, cad::Tags> TableKinds(const cad::Drawing& d) {
    std::map<cad::Handle, cad::Tags> out;
    for (const cad::Object& o : d.objects) {
        if (!cad::dwg::FieldKindOf(o.dxfName))
            continue;
        cad::Tags& own = out[o.handle];
        bool in = false;
        for (const cad::Tag& t : o.tags) {
            if (t.code == 1001)
                break;
            in = in || t.code == 100;
            if (in)
                own.push_back(t);
        }
    }
    return out;
}

std::string KindOf(const cad::Drawing& d, cad::Handle h) {
    for (const cad::Object& o : d.objects)
        if (o.handle == h)
            return o.dxfName;
    return "";
}

bool SameValue(const cad::Tag& a, const cad::Tag& b) {
    if (a.value == b.value)
        return true;
    double x = 0, y = 0;
    return a.ParseDouble(x) == std::errc() && b.ParseDouble(y) == std::errc() &&
           std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// Where two group lists first part, or empty when they agree.
std::string FirstDifference(const cad::Tags& got, const cad::Tags& want) {
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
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

void ExpectSameGroups(const std::map<cad::Handle, cad::Tags>& got,
                      const std::map<cad::Handle, cad::Tags>& want, const cad::Drawing& names) {
    EXPECT_EQ(got.size(), want.size());
    for (const auto& [h, tags] : want) {
        SCOPED_TRACE(KindOf(names, h) + " " + cad::FormatHandle(h));
        auto it = got.find(h);
        ASSERT_NE(it, got.end());
        EXPECT_EQ(FirstDifference(it->second, tags), "");
    }
}

const char* const kSaves[] = {"example_2000", "example_2004", "example_2007",
                              "example_2010", "example_2013", "example_2018"};

// The associative objects of the saves before 2013 are those of an older program: other
// class versions, status values and subentity ids (which no DXF of the corpus lists; the
// bits re-encoded are their check there).
bool Assoc(const std::string& kind) {
    return kind.rfind("ACDBASSOC", 0) == 0 || kind == "ACDBPERSSUBENTMANAGER";
}

// Every save of the drawing decodes each object as the 2018 DXF lists it (the 2000 DXF
// leaves these kinds out).
TEST(DwgFieldKinds, CorpusObjectsEqualTheirDxfTwin) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    struct Case {
        const char* save;
        bool assocAsIn2018;
    };
    const Case cases[] = {
        {"example_2000", false}, {"example_2004", false}, {"example_2007", false},
        {"example_2010", false}, {"example_2013", true},  {"example_2018", true},
    };
    cad::Drawing twin;
    ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/example_2018.dxf", twin).ok);
    const auto all = TableKinds(twin);
    ASSERT_FALSE(all.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        cad::Drawing d;
        cad::dwg::ReadReport report;
        ASSERT_TRUE(cad::dwg::ReadDwg(CorpusDir() + "/dwg/" + c.save + ".dwg", d, report).ok);
        for (const auto& [kind, n] : report.undecodedObjects)
            EXPECT_EQ(cad::dwg::FieldKindOf(kind), nullptr) << kind << " not decoded";
        auto got = TableKinds(d), want = all;
        for (auto* m : {&got, &want})
            std::erase_if(*m, [&](const auto& e) {
                const std::string kind = KindOf(twin, e.first);
                return !c.assocAsIn2018 && Assoc(kind);
            });
        ExpectSameGroups(got, want, twin);
    }
}

// The history link of the corpus solid: from 2007 its file names the history object the
// DXF twin lists (AcDb3dSolid 350), also when the body comes from the data store (2013 on);
// before, it stores none.
TEST(DwgFieldKinds, SolidsNameTheirHistoryFrom2007) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    auto history = [](const cad::Drawing& d) {
        std::map<cad::Handle, std::string> out;
        for (const cad::Block& b : d.blocks)
            for (const cad::Entity& e : b.entities)
                if (const auto* u = e.As<cad::UnknownEntity>(); u && u->dxfName == "3DSOLID") {
                    const cad::dwg::GroupValues g(u->tags, "AcDb3dSolid");
                    const cad::Tag* t = g.Find(350);
                    out[e.handle] = t ? t->value : "";
                }
        return out;
    };
    cad::Drawing twin;
    ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/example_2018.dxf", twin).ok);
    const auto want = history(twin);
    ASSERT_FALSE(want.empty());
    for (const char* save : kSaves) {
        SCOPED_TRACE(save);
        cad::Drawing d;
        ASSERT_TRUE(cad::dwg::ReadDwg(CorpusDir() + "/dwg/" + save + ".dwg", d).ok);
        auto expected = want;
        if (d.version < cad::Version::AC1021)
            for (auto& [h, link] : expected)
                link.clear();
        EXPECT_EQ(history(d), expected);
    }
}

cad::dwg::Version FileVersionOf(cad::Version v) {
    const cad::dwg::FileVersion* f = cad::dwg::FindFileVersion(v);
    return f ? f->file : cad::dwg::Version::Unknown;
}

// The data stream of a stored object (with its strings from 2007 on), as bits: what
// follows the sizes up to the handle stream, whose references files write in forms of
// their choosing (relative to the object or absolute).
std::string DataBits(const std::vector<uint8_t>& object, cad::dwg::Version v) {
    cad::dwg::BitReader r(object.data(), object.size(), v);
    const uint32_t size = r.MS();
    const uint64_t handleBits = v >= cad::dwg::Version::R2010 ? r.UMC() : 0;
    const size_t start = r.bitPos();
    size_t end = start + size_t(size) * 8 - handleBits;
    if (v < cad::dwg::Version::R2010) {
        r.OT();
        end = start + uint32_t(r.RL());
    }
    std::string bits;
    r.setBitPos(start);
    while (r.bitPos() < end && r.bitsLeft())
        bits += char('0' + r.B());
    return bits;
}

// Each decoded object encoded again from its groups, with the common part it had: the
// data stream the file stored, bit for bit.
TEST(DwgFieldKinds, CorpusObjectsEncodeToTheirStoredBits) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    int compared = 0;
    for (const char* save : kSaves) {
        SCOPED_TRACE(save);
        const std::string path = CorpusDir() + "/dwg/" + save + ".dwg";
        const std::vector<uint8_t> file = ReadBytes(path);
        cad::dwg::EncodedDrawing parts;
        cad::dwg::FileSections sections;
        std::string error;
        ASSERT_TRUE(cad::dwg::TakeApart(file, parts, sections, error)) << error;
        std::map<uint64_t, const std::vector<uint8_t>*> stored;
        for (const cad::dwg::EncodedObject& o : parts.objects)
            stored[o.handle] = &o.bytes;
        cad::Drawing d;
        ASSERT_TRUE(cad::dwg::ReadDwg(path, d).ok);
        cad::dwg::EncodeContext ctx;
        ctx.version = FileVersionOf(d.version);
        ctx.codePage = parts.codePage;
        for (const cad::Object& o : d.objects) {
            const cad::dwg::FieldKind* k = cad::dwg::FieldKindOf(o.dxfName);
            if (!k)
                continue;
            SCOPED_TRACE(o.dxfName + " " + cad::FormatHandle(o.handle));
            ASSERT_TRUE(stored.count(o.handle));
            const std::vector<uint8_t>& want = *stored[o.handle];
            cad::dwg::ObjectHead head;
            head.type = cad::dwg::StoredType(want, ctx.version);
            head.handle = o.handle;
            head.owner = o.owner;
            cad::Tags appData;
            for (const cad::Tag& t : o.tags) {
                if (t.code == 100)
                    break;
                appData.push_back(t);
            }
            cad::dwg::ReadAppData(appData, ctx, head);
            cad::dwg::ObjectWriter w(ctx);
            w.BeginObject(head);
            ASSERT_TRUE(cad::dwg::EncodeFields(k->fields, o.tags, ctx, &w));
            const std::string got = DataBits(w.Finish().bytes, ctx.version),
                              bits = DataBits(want, ctx.version);
            EXPECT_EQ(got.size(), bits.size());
            EXPECT_EQ(got.compare(bits), 0)
                << "from bit "
                << std::mismatch(got.begin(), got.end(), bits.begin(), bits.end()).first -
                       got.begin();
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

// Every handle the drawing holds an object (decoded or as stored), entity or block record of.
std::set<cad::Handle> Held(const cad::Drawing& d) {
    std::set<cad::Handle> held;
    for (const cad::Object& o : d.objects)
        held.insert(o.handle);
    for (const cad::StoredDwgObject& o : d.storedDwg)
        held.insert(o.handle);
    for (const cad::Block& b : d.blocks) {
        held.insert(b.recordHandle);
        for (const cad::Entity& e : b.entities)
            held.insert(e.handle);
    }
    return held;
}

// The groups a DWG of version v holds of a source's object: references to what was not
// written are null; the number action parameters store from 2013 (the group after their
// version) is there only from 2013, whatever the source.
cad::Tags AsWritten(const cad::Tags& source, const std::set<cad::Handle>& held, cad::Version v) {
    cad::Tags out;
    bool param = false;
    for (size_t i = 0; i < source.size(); ++i) {
        cad::Tag t = source[i];
        if (t.code == 100)
            param = t.value == "AcDbAssocActionParam";
        else if (cad::TypeOfCode(t.code) == cad::TagType::Handle &&
                 !held.count(cad::ParseHandle(t.value)))
            t.value = "0";
        out.push_back(t);
        if (param && i >= 1 && source[i - 1].code == 100) {
            const bool has = i + 1 < source.size() && source[i + 1].code == 90;
            if (has && v < cad::Version::AC1027)
                ++i;
            else if (!has && v >= cad::Version::AC1027)
                out.push_back(cad::Tag(90, 0));
            param = false;
        }
    }
    return out;
}

// The table-described kinds dwg2dxf writes back as the writing program does.
const std::set<std::string> kTheirsAgree = {"ACDBASSOCNETWORK", "ACSH_HISTORY_CLASS",
                                            "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION"};

std::string Save(const std::vector<uint8_t>& bytes, const std::string& name) {
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_field_kinds";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// One version a test, to keep each well under a minute with the independent readers.
class DwgFieldKindsWrite : public testing::TestWithParam<cad::Version> {};

// Every corpus drawing that holds such objects, written as DWG of the version: each object
// is written (the note says so), our reader gives its groups back, dwgread finds nothing
// wrong and dwg2dxf gives the groups of the kinds it decodes.
TEST_P(DwgFieldKindsWrite, CorpusObjectsComeBack) {
    const cad::Version v = GetParam();
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const bool dwg2dxf = HaveDwg2Dxf();
    if (!dwg2dxf)
        std::printf("dwg2dxf not present: only our reader checks the written objects\n");
    int drawings = 0;
    size_t theirsCompared = 0;
    // The DXF files, and DWG files of the two ends of the range (DWG to DWG).
    std::vector<fs::path> sources = {CorpusDir() + "/dwg/example_2000.dwg",
                                     CorpusDir() + "/dwg/example_2018.dwg"};
    for (const auto& entry : fs::directory_iterator(CorpusDir() + "/dxf"))
        sources.push_back(entry.path());
    for (const fs::path& path : sources) {
        cad::Drawing d;
        if (!(path.extension() == ".dwg" ? cad::dwg::ReadDwg(path.string(), d)
                                         : cad::ReadDrawingFile(path.string(), d))
                 .ok)
            continue;
        const auto source = TableKinds(d);
        if (source.empty())
            continue;
        ++drawings;
        const std::string label =
            path.filename().string() + " as " + std::string(cad::VersionName(v));
        SCOPED_TRACE(label);
        WrittenDwg out;
        ASSERT_TRUE(WriteAndReadBack(d, v, out));
        auto& [bytes, note, back, report] = out;
        const std::set<cad::Handle> held = Held(back);
        // What the note says of each: written; left out when from 2013 a geometry
        // dependency's subentity id is of a class without a known number (stored by number);
        // no longer owned when its owner did not go (a kind not decoded, of a DWG source in
        // another version).
        std::map<std::string, size_t> written, leftOut, unowned;
        for (const cad::Object& o : d.objects) {
            if (!source.count(o.handle))
                continue;
            const bool numbered = std::any_of(o.tags.begin(), o.tags.end(), [](const cad::Tag& t) {
                return t.code == 1 && t.value == "AcDbAssocAsmBasedEntityPersSubentId";
            });
            if (v >= cad::Version::AC1027 && o.dxfName == "ACDBASSOCGEOMDEPENDENCY" && !numbered)
                ++leftOut[o.dxfName];
            else if (held.count(o.handle))
                ++written[o.dxfName];
            else if (!held.count(o.owner))
                ++unowned[o.dxfName];
            else
                ADD_FAILURE() << o.dxfName << " " << cad::FormatHandle(o.handle) << " lost";
        }
        for (const auto& [kind, n] : written)
            EXPECT_EQ(note.written["objects " + kind], n) << kind;
        for (const auto& [kind, n] : leftOut)
            EXPECT_EQ(note.leftOut["objects " + kind], n) << kind;
        for (const auto& [kind, n] : unowned)
            EXPECT_EQ(note.unowned["objects " + kind], n) << kind;
        std::map<cad::Handle, cad::Tags> want;
        for (const auto& [h, tags] : source)
            if (held.count(h))
                want[h] = AsWritten(tags, held, v);
        const auto got = TableKinds(back);
        ExpectSameGroups(got, want, d);
        const std::string dwg = Save(bytes, label + ".dwg");
        EXPECT_EQ(DwgreadFaults(dwg, v), "");
        if (!dwg2dxf)
            continue;
        const std::string dxf = Save({}, label + ".dxf");
        Dwg2Dxf(dwg, dxf);
        cad::Drawing theirs;
        ASSERT_TRUE(cad::ReadDrawingFile(dxf, theirs).ok) << "dwg2dxf wrote no readable DXF";
        std::map<cad::Handle, cad::Tags> theirsAgree, oursAgree;
        for (const auto& [h, tags] : TableKinds(theirs))
            if (kTheirsAgree.count(KindOf(theirs, h))) {
                theirsAgree[h] = tags;
                oursAgree[h] = got.count(h) ? got.at(h) : cad::Tags{};
            }
        ExpectSameGroups(theirsAgree, oursAgree, theirs);
        theirsCompared += theirsAgree.size();
        // The files stay for a look only when something failed.
        if (!HasFailure()) {
            fs::remove(dwg);
            fs::remove(dxf);
        }
    }
    EXPECT_GT(drawings, 0);
    // Of an R13/R14 file dwg2dxf gives the classes, not these objects.
    if (dwg2dxf && v >= cad::Version::AC1015)
        EXPECT_GT(theirsCompared, 0u);
}

// One object of `kind` from its groups, encoded for version v and read back as an object of
// class `readAs`.
struct Trip {
    bool encoded = false, decoded = false;
    cad::Tags tags;
};
Trip RoundTrip(const std::string& kind, const cad::Tags& groups, cad::dwg::Version v,
               const std::string& readAs) {
    Trip t;
    cad::dwg::EncodeContext ctx;
    ctx.version = v;
    cad::dwg::ObjectHead head;
    head.type = 500;
    head.handle = 0x40;
    head.owner = 0x41;
    cad::dwg::ObjectWriter w(ctx);
    w.BeginObject(head);
    t.encoded = cad::dwg::EncodeFields(cad::dwg::FieldKindOf(kind)->fields, groups, ctx, &w);
    if (!t.encoded)
        return t;
    const std::vector<uint8_t> bytes = w.Finish().bytes;
    std::vector<cad::dwg::ClassDef> classes(1);
    classes[0].number = 500;
    classes[0].dxfName = readAs;
    const cad::dwg::ObjectReader reader(v, 30, classes);
    bool crcOk = false;
    cad::dwg::DwgObject o = reader.Read(bytes, 0, crcOk);
    EXPECT_TRUE(crcOk);
    t.decoded = o.decoded;
    t.tags = o.tags;
    return t;
}

cad::Tags Groups(std::initializer_list<std::pair<int, const char*>> list) {
    cad::Tags t;
    for (const auto& [code, value] : list)
        t.push_back(cad::Tag(code, value));
    return t;
}

// Fixtures of the parts the corpus does not exercise (a graph with edges, an expression
// with a value, a network owning actions) and groups a table does not follow: what is
// encoded reads back as it was in every version; what does not follow the table is not
// encoded; bits read as another kind do not pass for it.
TEST(DwgFieldKinds, FixturesEncodeAndReadBackOrAreRefused) {
    const cad::Tags graph = Groups({{100, "AcDbEvalGraph"},
                                    {96, "2"},
                                    {97, "2"},
                                    {91, "0"},
                                    {93, "32"},
                                    {95, "1"},
                                    {360, "A1"},
                                    {92, "-1"},
                                    {92, "-1"},
                                    {92, "0"},
                                    {92, "0"},
                                    {91, "1"},
                                    {93, "32"},
                                    {95, "2"},
                                    {360, "A2"},
                                    {92, "0"},
                                    {92, "0"},
                                    {92, "-1"},
                                    {92, "-1"},
                                    {92, "0"},
                                    {93, "0"},
                                    {94, "1"},
                                    {91, "0"},
                                    {91, "1"},
                                    {92, "-1"},
                                    {92, "-1"},
                                    {92, "-1"},
                                    {92, "-1"},
                                    {92, "-1"}});
    const cad::Tags gripLocation = Groups({{100, "AcDbEvalExpr"},
                                           {90, "3"},
                                           {98, "33"},
                                           {99, "329"},
                                           {1, ""},
                                           {70, "40"},
                                           {140, "2.5"},
                                           {100, "AcDbBlockGripExpr"},
                                           {91, "1"},
                                           {300, "UpdatedEndX"}});
    const cad::Tags network = Groups({{100, "AcDbAssocAction"},
                                      {90, "1"},
                                      {90, "1"},
                                      {330, "0"},
                                      {360, "0"},
                                      {90, "1"},
                                      {90, "0"},
                                      {90, "0"},
                                      {100, "AcDbAssocNetwork"},
                                      {90, "0"},
                                      {90, "1"},
                                      {90, "2"},
                                      {360, "B1"},
                                      {330, "B2"},
                                      {90, "1"},
                                      {330, "B1"}});
    cad::Tags swapped = graph;
    std::swap(swapped[4], swapped[5]); // flags before id
    cad::Tags shortGraph(graph.begin(), graph.end() - 1);
    cad::Tags longer = gripLocation;
    longer.push_back(cad::Tag(91, 2));
    cad::Tags otherValue = gripLocation;
    otherValue[5] = cad::Tag(70, 1); // a value of a kind not described
    struct Case {
        const char* what;
        const char* kind;
        cad::Tags groups;
        const char* readAs; // null: as the kind itself
        bool encoded, decoded;
    };
    const Case cases[] = {
        {"graph with an edge", "ACAD_EVALUATION_GRAPH", graph, nullptr, true, true},
        {"expression with a value", "BLOCKGRIPLOCATIONCOMPONENT", gripLocation, nullptr, true,
         true},
        {"network owning an action", "ACDBASSOCNETWORK", network, nullptr, true, true},
        {"groups out of order", "ACAD_EVALUATION_GRAPH", swapped, nullptr, false, false},
        {"a group missing", "ACAD_EVALUATION_GRAPH", shortGraph, nullptr, false, false},
        {"a group left over", "BLOCKGRIPLOCATIONCOMPONENT", longer, nullptr, false, false},
        {"a value of another kind", "BLOCKGRIPLOCATIONCOMPONENT", otherValue, nullptr, false,
         false},
        {"a graph read as a history", "ACAD_EVALUATION_GRAPH", graph, "ACSH_HISTORY_CLASS", true,
         false},
        {"a history read as a graph", "ACSH_HISTORY_CLASS",
         Groups({{100, "AcDbShHistory"},
                 {90, "33"},
                 {91, "29"},
                 {360, "A3"},
                 {92, "1"},
                 {280, "0"},
                 {281, "0"}}),
         "ACAD_EVALUATION_GRAPH", true, false},
    };
    for (cad::dwg::Version v :
         {cad::dwg::Version::R13, cad::dwg::Version::R2000, cad::dwg::Version::R2004,
          cad::dwg::Version::R2007, cad::dwg::Version::R2010, cad::dwg::Version::R2018})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(int(v)));
            const Trip t = RoundTrip(c.kind, c.groups, v, c.readAs ? c.readAs : c.kind);
            EXPECT_EQ(t.encoded, c.encoded);
            EXPECT_EQ(t.decoded, c.decoded);
            if (t.decoded && !c.readAs)
                EXPECT_EQ(FirstDifference(t.tags, c.groups), "");
        }
}

// A source whose classes do not list the kinds (a DXF without a CLASSES section) still
// gets every such object written, with a class of its own, in every version.
TEST(DwgFieldKinds, ObjectsGoWithoutTheSourcesClasses) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/sample_AC1021_ascii.dxf", d).ok);
    d.classes.clear();
    const auto source = TableKinds(d);
    ASSERT_FALSE(source.empty());
    for (cad::Version v : {cad::Version::AC1015, cad::Version::AC1032}) {
        SCOPED_TRACE(cad::VersionName(v));
        WrittenDwg out;
        ASSERT_TRUE(WriteAndReadBack(d, v, out));
        auto& [bytes, note, back, report] = out;
        const auto got = TableKinds(back);
        EXPECT_EQ(got.size(), source.size());
        for (const auto& [kind, n] : note.leftOut)
            EXPECT_EQ(cad::dwg::FieldKindOf(kind.substr(kind.find(' ') + 1)), nullptr) << kind;
        const std::string dwg =
            Save(bytes, "without classes as " + std::string(cad::VersionName(v)) + ".dwg");
        EXPECT_EQ(DwgreadFaults(dwg, v), "");
        if (!HasFailure())
            fs::remove(dwg);
    }
}

const cad::Version kVersions[] = {cad::Version::AC1012, cad::Version::AC1014, cad::Version::AC1015,
                                  cad::Version::AC1018, cad::Version::AC1021, cad::Version::AC1024,
                                  cad::Version::AC1027, cad::Version::AC1032};

INSTANTIATE_TEST_SUITE_P(EveryVersion, DwgFieldKindsWrite, testing::ValuesIn(kVersions),
                         [](const testing::TestParamInfo<cad::Version>& i) {
                             return std::string(cad::VersionName(i.param));
                         });

} // namespace
