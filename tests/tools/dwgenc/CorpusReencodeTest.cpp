// The corpus drawings with every entity re-encoded by the writer's encoders in place of
// the stored one (tables, objects and sections stay the file's own): our reader reads the
// file back entity for entity as from the original, and dwgread finds no fault the
// original does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "../src/DxfEntityWriter.h"
#include "../src/DxfTagWriter.h"
#include "../src/TextCodec.h"
#include "BitReader.h"
#include "Classes.h"
#include "CorpusFiles.h"
#include "CorpusSections.h"
#include "EntityWriter.h"
#include "FileSections.h"
#include "IndependentReaders.h"
#include "ObjectMap.h"
#include "ObjectReader.h"
#include "TextCodec.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad::dwg;
namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The records of a read drawing by name, as a plan would give them.
struct Names {
    std::map<std::pair<RecordKind, std::string>, uint64_t> handles;

    void Add(RecordKind k, const std::string& name, uint64_t h) {
        if (h)
            handles.emplace(std::pair{k, Upper(name)}, h);
    }
    explicit Names(const cad::Drawing& d) {
        for (const auto& l : d.tables.layers.records)
            Add(RecordKind::Layer, l.name, l.handle);
        for (const auto& l : d.tables.linetypes.records)
            Add(RecordKind::Linetype, l.name, l.handle);
        for (const auto& s : d.tables.styles.records)
            Add(RecordKind::TextStyle, s.name, s.handle);
        for (const auto& s : d.tables.dimstyles.records)
            Add(RecordKind::DimStyle, s.name, s.handle);
        for (const auto& a : d.tables.appids.records)
            Add(RecordKind::AppId, a.name, a.handle);
        for (const auto& b : d.blocks)
            Add(RecordKind::Block, b.name, b.recordHandle);
        for (const auto& o : d.objects)
            if (o.dxfName == "MLINESTYLE")
                for (const auto& t : o.tags)
                    if (t.code == 2) {
                        Add(RecordKind::MLineStyle, t.value, o.handle);
                        break;
                    }
    }
    uint64_t Find(RecordKind k, std::string_view name) const {
        auto it = handles.find({k, Upper(name)});
        return it == handles.end() ? 0 : it->second;
    }
};

// DXF groups of every entity by handle (parts included), the measure of "read the same".
std::map<uint64_t, std::string> EntityGroups(const cad::Drawing& d) {
    std::map<uint64_t, std::string> out;
    for (const auto& b : d.blocks)
        for (const auto& e : b.entities) {
            std::string s;
            cad::DxfTagWriter w(s, cad::Version::AC1032, false, "ANSI_1252");
            cad::WriteEntity(w, e, b.recordHandle, false);
            out[e.handle] = s;
        }
    return out;
}

// Where two group listings part, with a little of what leads there.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    size_t from = a.rfind('\n', i > 120 ? i - 120 : 0);
    from = from == std::string::npos ? 0 : from;
    return a.substr(0, a.find('\n', a.find('\n') + 1)) + " ...\n" + a.substr(from, i - from + 60) +
           "\n---- read back:\n" + b.substr(from, i - from + 60);
}

// The bits of an entity's own data, after its common data, as the reader finds them.
std::vector<bool> OwnData(const std::vector<uint8_t>& object, Version v, int codePage,
                          const std::vector<ClassDef>& classes) {
    bool crcOk = false;
    DwgObject o = ObjectReader(v, codePage, classes).Read(object, 0, crcOk);
    std::vector<bool> bits;
    for (size_t i = o.bodyBit; i < o.bodyEndBit && i / 8 < object.size(); ++i)
        bits.push_back((object[i / 8] >> (7 - i % 8)) & 1);
    return bits;
}

bool SameOwnData(const std::vector<uint8_t>& stored, const std::vector<uint8_t>& encoded, Version v,
                 int codePage, const std::vector<ClassDef>& classes) {
    const std::vector<bool> a = OwnData(stored, v, codePage, classes);
    return !a.empty() && a == OwnData(encoded, v, codePage, classes);
}

struct Reencoded {
    EncodedDrawing file;
    std::map<std::string, int> encoded, leftOut;
    std::map<uint64_t, std::string> converted; // handle -> the kind it became
    // Entities whose object came out as the file stored it, bit for bit, and those that
    // did not, by kind.
    std::map<std::string, int> sameBits, otherBits;
};

bool Reencode(const std::vector<uint8_t>& bytes, const cad::Drawing& drawing, Reencoded& out,
              std::string& error) {
    FileSections s;
    EncodedDrawing& d = out.file;
    if (!TakeApart(bytes, d, s, error))
        return false;
    const Version v = d.version;
    std::vector<std::string> warnings;
    std::vector<ClassDef> classes;
    if (!ReadClasses(s.classes, v, s.maintenance, s.codePage, classes, error, warnings))
        return false;
    std::unordered_map<uint64_t, size_t> index;
    std::unordered_set<uint64_t> present;
    for (size_t i = 0; i < d.objects.size(); ++i) {
        index[d.objects[i].handle] = i;
        present.insert(d.objects[i].handle);
    }

    Names names(drawing);
    cad::TextEncoder text(CodePageName(s.codePage));
    EncodeContext ctx;
    ctx.version = v;
    ctx.codePage = s.codePage;
    ctx.text = &text;
    ctx.find = [&](RecordKind k, std::string_view n) { return names.Find(k, n); };
    ctx.written = [&](uint64_t h) { return present.count(h) != 0; };
    ctx.classType = [&](std::string_view n) {
        for (const auto& c : classes)
            if (c.dxfName == n)
                return c.number;
        return 0;
    };
    for (const auto& b : drawing.blocks) {
        for (size_t i = 0; i < b.entities.size(); ++i) {
            const cad::Entity& e = b.entities[i];
            EntityPlace place;
            place.owner = b.recordHandle;
            place.entmode = b.IsModelSpace() ? 2 : Upper(b.name) == "*PAPER_SPACE" ? 1 : 0;
            if (v < Version::R2004) {
                place.prev = i > 0 ? b.entities[i - 1].handle : 0;
                place.next = i + 1 < b.entities.size() ? b.entities[i + 1].handle : 0;
            }
            std::vector<EncodedObject> objs;
            EntityEncoding r = EncodeEntity(e, place, ctx, objs);
            if (!r.encoded) {
                ++out.leftOut[r.leftOut];
                continue;
            }
            ++out.encoded[e.DxfName()];
            if (!r.convertedTo.empty())
                out.converted[e.handle] = r.convertedTo;
            for (auto& o : objs) {
                auto it = index.find(o.handle);
                if (it == index.end()) {
                    error = "encoded a part the file does not have";
                    return false;
                }
                if (o.handle == e.handle)
                    ++(SameOwnData(d.objects[it->second].bytes, o.bytes, v, s.codePage, classes)
                           ? out.sameBits
                           : out.otherBits)[e.DxfName()];
                d.objects[it->second] = std::move(o);
            }
        }
    }
    return true;
}

} // namespace

TEST(DwgEntityEncoding, CorpusEntitiesReencodedReadTheSame) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_reencoded";
    fs::create_directories(dir);
    int files = 0;
    for (const std::string& path : CorpusDwgFiles()) {
        std::vector<uint8_t> bytes = ReadBytes(path);
        cad::Drawing original;
        ReadReport ro;
        if (!ReadDwgBuffer(bytes.data(), bytes.size(), original, ro).ok)
            continue;
        Reencoded re;
        std::string error;
        if (!Reencode(bytes, original, re, error)) {
            EXPECT_EQ(error, "") << path;
            continue; // versions the writer does not produce
        }
        SCOPED_TRACE(path);
        ++files;
        std::string left;
        for (const auto& [kind, n] : re.leftOut)
            left += " " + kind + " x" + std::to_string(n);
        int encoded = 0;
        for (const auto& [kind, n] : re.encoded)
            encoded += n;
        std::cout << fs::path(path).filename().string() << ": " << encoded << " re-encoded"
                  << (left.empty() ? "" : ", left as stored:" + left) << "\n";
        std::vector<uint8_t> out;
        ASSERT_TRUE(LayOutFile(re.file, out, error)) << error;
        cad::Drawing back;
        ReadReport rb;
        cad::Status st = ReadDwgBuffer(out.data(), out.size(), back, rb);
        ASSERT_TRUE(st.ok) << st.message;
        EXPECT_EQ(rb.crcErrors, ro.crcErrors);
        EXPECT_EQ(rb.damagedObjects, ro.damagedObjects);
        auto want = EntityGroups(original), got = EntityGroups(back);
        EXPECT_EQ(got.size(), want.size());
        int differ = 0;
        for (const auto& [h, groups] : want) {
            auto it = got.find(h);
            if (auto c = re.converted.find(h); c != re.converted.end()) {
                EXPECT_TRUE(it != got.end() &&
                            it->second.find("\n" + c->second + "\n") != std::string::npos)
                    << std::hex << h << " should read as " << c->second;
                continue;
            }
            if (it == got.end() || it->second != groups) {
                if (++differ <= 3)
                    ADD_FAILURE() << "entity " << std::hex << h << " reads differently:\n"
                                  << (it == got.end() ? "(missing)"
                                                      : FirstDifference(groups, it->second));
            }
        }
        EXPECT_EQ(differ, 0);
        const fs::path written = dir / fs::path(path).filename();
        std::ofstream(written, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        ReaderVerdict verdict = Dwgread(written.string());
        if (!verdict.available)
            continue;
        // From 2013 dwgread misreads the wireframe part of REGION / 3DSOLID / BODY, which
        // holds values (a point) the model does not keep: where it says as much inside the
        // source's, what it says inside them is passed over in both.
        const ReaderVerdict source = Dwgread(path);
        const bool misread = !source.inModeler.empty();
        auto outside = [misread](const ReaderVerdict& r) {
            std::multiset<std::string> lines;
            for (size_t i = 0; i < r.problems.size(); ++i)
                if (!misread || std::ranges::find(r.inModeler, i) == r.inModeler.end())
                    lines.insert(r.problems[i]);
            return lines;
        };
        std::multiset<std::string> own = outside(verdict);
        for (const std::string& l : outside(source))
            if (auto it = own.find(l); it != own.end())
                own.erase(it);
        std::string lines;
        for (const std::string& l : own)
            lines += l + "\n";
        EXPECT_TRUE(own.empty()) << "dwgread on " << written << ":\n" << lines;
    }
    if (files == 0)
        GTEST_SKIP() << "no corpus drawing of a written version";
}

// The kinds kept as groups come out of the encoders as the file stored them: the whole
// object, its common data and its own fields, bit for bit.
TEST(DwgEntityEncoding, GroupKindsReencodeToTheStoredBits) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    struct Case {
        const char* file;
        const char* kind;
        int objects;
    };
    const Case cases[] = {
        {"example_2000", "LIGHT", 1}, {"example_2004", "LIGHT", 1}, {"example_2007", "LIGHT", 1},
        {"example_2010", "LIGHT", 1}, {"example_2013", "LIGHT", 1}, {"example_2018", "LIGHT", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.kind);
        const std::vector<uint8_t> bytes = ReadBytes(CorpusDir() + "/dwg/" + c.file + ".dwg");
        cad::Drawing original;
        ReadReport report;
        ASSERT_TRUE(ReadDwgBuffer(bytes.data(), bytes.size(), original, report).ok);
        Reencoded re;
        std::string error;
        ASSERT_TRUE(Reencode(bytes, original, re, error)) << error;
        EXPECT_EQ(re.sameBits[c.kind], c.objects);
        EXPECT_EQ(re.otherBits[c.kind], 0);
    }
}
