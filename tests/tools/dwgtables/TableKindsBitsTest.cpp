// Tables and their styles re-encoded in their own version from the groups our reader
// decoded give the object the file stored, bit for bit (sizes, data, strings, handles
// and CRC).
#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "../src/TextCodec.h"
#include "Classes.h"
#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "EntityWriter.h"
#include "FileSections.h"
#include "TableFamily.h"
#include "TextCodec.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad::dwg;

namespace {

const char* const kKinds[] = {"TABLESTYLE", "CELLSTYLEMAP", "TABLEGEOMETRY", "TABLECONTENT"};

// The data stream of a stored object (with its string stream from 2007): from the type
// on up to the handle stream, which holds references coded relative to the object and
// so differs with how a writer chose to code them.
std::vector<bool> DataBits(const std::vector<uint8_t>& object, Version v) {
    BitReader framing(object.data(), object.size(), v);
    const uint32_t size = framing.MS();
    const uint64_t handleBits = v >= Version::R2010 ? framing.UMC() : 0;
    const size_t start = framing.bitPos() / 8;
    BitReader r(object.data() + start, size, v);
    size_t end = 0;
    if (v >= Version::R2010) {
        end = size * 8 - handleBits;
    } else {
        r.BS();
        end = size_t(uint32_t(r.RL()));
    }
    r.setBitPos(0);
    std::vector<bool> bits;
    for (size_t i = 0; i < end && i < size * 8; ++i)
        bits.push_back(r.B());
    return bits;
}

// Where two bit strings first part, or -1.
long FirstBitDiffering(const std::vector<bool>& a, const std::vector<bool>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return long(i);
    return -1;
}

} // namespace

TEST(DwgTableKinds, ReencodeAsStored) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    std::map<std::string, int> compared;
    for (const char* name : {"example_2000", "example_2004", "example_2007", "example_2010",
                             "example_2013", "example_2018"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(CorpusDir() + "/dwg/" + name + ".dwg");
        cad::Drawing d;
        ReadReport report;
        ASSERT_TRUE(ReadDwgBuffer(bytes.data(), bytes.size(), d, report).ok);
        EncodedDrawing file;
        FileSections s;
        std::string error;
        ASSERT_TRUE(TakeApart(bytes, file, s, error)) << error;
        const Version v = file.version;
        std::vector<ClassDef> classes;
        std::vector<std::string> warnings;
        ASSERT_TRUE(ReadClasses(s.classes, v, s.maintenance, s.codePage, classes, error, warnings));
        std::unordered_map<uint64_t, const EncodedObject*> stored;
        for (const EncodedObject& o : file.objects)
            stored[o.handle] = &o;
        cad::TextEncoder text(CodePageName(s.codePage));
        std::map<std::string, uint64_t> styles, apps;
        for (const auto& st : d.tables.styles.records)
            styles[st.name] = st.handle;
        for (const auto& a : d.tables.appids.records)
            apps[a.name] = a.handle;
        EncodeContext ctx;
        ctx.version = v;
        ctx.codePage = s.codePage;
        ctx.text = &text;
        std::map<std::pair<RecordKind, std::string>, uint64_t> records;
        for (const auto& l : d.tables.layers.records)
            records[{RecordKind::Layer, l.name}] = l.handle;
        for (const auto& l : d.tables.linetypes.records)
            records[{RecordKind::Linetype, l.name}] = l.handle;
        for (const auto& b : d.blocks)
            records[{RecordKind::Block, b.name}] = b.recordHandle;
        ctx.find = [&](RecordKind k, std::string_view n) -> uint64_t {
            if (k == RecordKind::AppId || k == RecordKind::TextStyle) {
                const auto& named = k == RecordKind::AppId ? apps : styles;
                auto it = named.find(std::string(n));
                return it != named.end() ? it->second : 0;
            }
            auto it = records.find({k, std::string(n)});
            return it != records.end() ? it->second : 0;
        };
        ctx.object = [&](uint64_t h) -> const cad::Object* {
            for (const cad::Object& o : d.objects)
                if (o.handle == h)
                    return &o;
            return nullptr;
        };
        ctx.classType = [&](std::string_view n) {
            for (const ClassDef& c : classes)
                if (c.dxfName == n)
                    return c.number;
            return 0;
        };
        // Tables keep every bit of their cells in 2007 (before, a DXF gives the cells' flags
        // without the bit 0x40000 the writing program sets; from 2010 the content written
        // inside a table is the drawing's TABLECONTENT, of which the writing program keeps
        // a shorter copy there).
        for (const cad::Block& b : d.blocks)
            for (const cad::Entity& e : b.entities) {
                const auto* u = e.As<cad::UnknownEntity>();
                if (!u || u->dxfName != "ACAD_TABLE" || v != Version::R2007)
                    continue;
                EntityPlace place;
                place.owner = b.recordHandle;
                place.entmode = b.IsModelSpace() ? 2 : 0;
                std::vector<EncodedObject> out;
                const EntityEncoding r = EncodeEntity(e, place, ctx, out);
                ASSERT_TRUE(r.encoded) << r.leftOut;
                ASSERT_EQ(out.size(), 1u);
                const auto ours = DataBits(out[0].bytes, v),
                           theirs = DataBits(stored[e.handle]->bytes, v);
                EXPECT_EQ(FirstBitDiffering(ours, theirs), -1)
                    << "ACAD_TABLE data bits " << ours.size() << " / " << theirs.size();
                ++compared["ACAD_TABLE"];
            }
        for (const cad::Object& o : d.objects) {
            int type = 0;
            for (const ClassDef& c : classes)
                if (c.dxfName == o.dxfName)
                    type = c.number;
            if (!type || !TableFamilyEncodes(o, v))
                continue;
            // 2010+ saves store the content's values with flags and value strings a DXF does
            // not give: they are written as a DXF gives them (as 2007 saves store them).
            if (o.dxfName == "TABLECONTENT" && v >= Version::R2010)
                continue;
            SCOPED_TRACE(o.dxfName);
            ObjectHead head;
            head.type = type;
            head.handle = o.handle;
            head.owner = o.owner;
            cad::Tags appData, xdata;
            for (const cad::Tag& t : o.tags) {
                if (t.code >= 1000 || !xdata.empty())
                    xdata.push_back(t);
                else if (t.code != 100 && appData.size() == size_t(&t - o.tags.data()))
                    appData.push_back(t);
            }
            ReadAppData(appData, ctx, head);
            std::vector<std::string> leftOut;
            head.xdata = EncodeXdata(xdata, ctx, leftOut);
            EXPECT_TRUE(leftOut.empty());
            ObjectWriter w(ctx);
            w.BeginObject(head);
            ASSERT_EQ(EncodeTableFamily(o, w), "");
            const EncodedObject mine = w.Finish();
            ASSERT_TRUE(stored.count(o.handle));
            const auto ours = DataBits(mine.bytes, v),
                       theirs = DataBits(stored[o.handle]->bytes, v);
            EXPECT_EQ(FirstBitDiffering(ours, theirs), -1)
                << "data bits " << ours.size() << " / " << theirs.size();
            ++compared[o.dxfName];
        }
    }
    for (const char* kind : kKinds)
        EXPECT_GT(compared[kind], 0) << kind;
    EXPECT_EQ(compared["ACAD_TABLE"], 1);
}
