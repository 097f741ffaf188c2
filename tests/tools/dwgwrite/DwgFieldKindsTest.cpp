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

#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "FieldKinds.h"
#include "IndependentReaders.h"
#include "ObjectWriter.h"
#include "StoredObjects.h"
#include "cad/Handle.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

namespace fs = std::filesystem;

namespace {

// Each table-described object of the drawing by handle: its groups from the first
// subclass marker up to extended data.
std::map<cad::Handle, cad::Tags> TableKinds(const cad::Drawing& d) {
    std::map<cad::Handle, cad::Tags> out;
    for (const cad::Object& o : d.objects) {
        if (!cad::dwg::FieldKindOf(o.dxfName))
            continue;
        cad::Tags& own = out[o.handle];
        bool in = false;
        for (const cad::Tag& t : o.tags) {
            if (t.code >= 1000)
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

} // namespace
