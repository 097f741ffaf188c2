// What a DWG source's reader could not decode: written in the source's own version it is
// carried on as stored (an entity up to 2000 naming its new neighbours), in its place and
// under its dictionary entry; in any other version it is left out, and nothing of it stays
// behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CorpusFiles.h"
#include "IndependentReaders.h"
#include "ObjectWriter.h"
#include "StoredObjects.h"
#include "WriterTypes.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

namespace fs = std::filesystem;

namespace {

using cad::dwg::Version;

Version FileVersionOf(cad::Version v) {
    const cad::dwg::FileVersion* f = cad::dwg::FindFileVersion(v);
    return f ? f->file : Version::Unknown;
}

std::string Save(const std::vector<uint8_t>& bytes, const std::string& name) {
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_stored_kept";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

const cad::StoredDwgObject* FindStored(const cad::Drawing& d, cad::Handle h) {
    for (const cad::StoredDwgObject& s : d.storedDwg)
        if (s.handle == h)
            return &s;
    return nullptr;
}

struct Written {
    cad::dwg::WriteNote note;
    cad::Drawing back;
    cad::dwg::ReadReport report;
    std::string path;
};

Written WriteAndRead(const cad::Drawing& d, cad::Version v, const std::string& name) {
    Written w;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(cad::dwg::WriteDwgBuffer(d, v, bytes, w.note).ok);
    w.path = Save(bytes, name);
    EXPECT_TRUE(cad::dwg::ReadDwgBuffer(bytes.data(), bytes.size(), w.back, w.report).ok);
    EXPECT_FALSE(w.report.Damaged());
    return w;
}

// Each kept object comes back as its source stored it but for its type, in its place.
void ExpectCarriedOn(const cad::Drawing& src, const Written& w, Version v) {
    size_t kept = 0;
    for (const cad::StoredDwgObject& s : src.storedDwg) {
        SCOPED_TRACE(s.dxfName);
        ++kept;
        const cad::StoredDwgObject* b = FindStored(w.back, s.handle);
        ASSERT_NE(b, nullptr);
        // Up to 2000 an entity names its neighbours, which may have changed.
        auto unlinked = [&](const std::vector<uint8_t>& bytes) {
            return s.entity ? cad::dwg::WithLinks(bytes, v, 0, 0) : bytes;
        };
        const int type = cad::dwg::StoredType(b->bytes, v);
        EXPECT_EQ(cad::dwg::WithType(unlinked(s.bytes), v, type, s.entity), unlinked(b->bytes));
        EXPECT_EQ(b->dictionary, s.dictionary);
        EXPECT_EQ(b->entry, s.entry);
        EXPECT_EQ(b->owner, s.owner);
        EXPECT_EQ(b->after, s.after);
    }
    size_t told = 0;
    for (const auto& [kind, n] : w.note.stored)
        told += n;
    EXPECT_EQ(told, kept);
}

TEST(DwgStoredKept, CorpusUndecodedObjectsComeBackInTheirOwnVersionOnly) {
    std::vector<std::string> files = CorpusDwgFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    const bool dwgread = Dwgread(files.front()).available;
    if (!dwgread)
        std::printf("dwgread not present: only our reader checks the written files\n");
    int checked = 0;
    for (const std::string& path : files) {
        cad::Drawing src;
        cad::dwg::ReadReport r0;
        if (!cad::dwg::ReadDwg(path, src, r0).ok || !cad::dwg::CanWriteDwg(src.version) ||
            src.storedDwg.empty())
            continue;
        const std::string name = fs::path(path).stem().string();
        SCOPED_TRACE(name);
        const Version v = FileVersionOf(src.version);
        Written same = WriteAndRead(src, src.version, name + ".dwg");
        ExpectCarriedOn(src, same, v);
        EXPECT_EQ(same.report.undecodedObjects, r0.undecodedObjects);
        std::map<std::string, size_t> kinds = r0.unknownEntities;
        // ACAD_TABLE goes as its INSERT; kinds decoded into groups that the encoders cannot
        // write ("3DSOLID (modeler data)") or the version cannot hold are
        // left out, named.
        for (const auto* told : {&same.note.converted, &same.note.leftOut, &same.note.dropped})
            for (const auto& [named, n] : *told)
                if (const std::string kind = named.substr(0, named.find(" ("));
                    kinds.count(kind) && (kinds[kind] -= std::min(kinds[kind], n)) == 0)
                    kinds.erase(kind);
        EXPECT_EQ(same.report.unknownEntities, kinds);
        // Only what an entity the version cannot hold owned (an R13 LIGHT's dictionary) goes.
        EXPECT_TRUE(same.note.unowned.empty() || !same.note.dropped.empty());
        EXPECT_EQ(same.report.orphanEntities, r0.orphanEntities);
        if (dwgread)
            EXPECT_EQ(DwgreadFaults(same.path, src.version), "");

        const cad::Version other =
            v >= Version::R2004 ? cad::Version::AC1015 : cad::Version::AC1032;
        Written across = WriteAndRead(src, other, name + ".other.dwg");
        EXPECT_TRUE(across.note.stored.empty());
        EXPECT_TRUE(across.back.storedDwg.empty());
        EXPECT_TRUE(across.report.undecodedObjects.empty());
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

// A drawing holding one object of a kind no decoder reads, made by our own encoder as a
// file of 2004 would store it: the class number it gets in the written file differs from
// the one it was stored with, so its type is written anew.
TEST(DwgStoredKept, AStoredObjectOfAFixtureGetsItsClassInTheWrittenFile) {
    cad::Drawing d;
    d.version = cad::Version::AC1018;
    d.classes.push_back(
        {{cad::Tag(1, "MYOBJECT"), cad::Tag(2, "AcDbMyObject"), cad::Tag(3, "MyApp"),
          cad::Tag(90, 0), cad::Tag(91, 1), cad::Tag(280, 0), cad::Tag(281, 0)}});
    cad::dwg::EncodeContext ctx;
    ctx.version = Version::R2004;
    cad::dwg::ObjectWriter w(ctx);
    cad::dwg::ObjectHead head;
    head.type = 777;
    head.handle = 0x7000;
    w.BeginObject(head);
    w.dat().WriteBL(42);
    w.TV("kept as it was");
    cad::StoredDwgObject s;
    s.version = d.version;
    s.dxfName = "MYOBJECT";
    s.handle = 0x7000;
    s.bytes = w.Finish().bytes;
    d.storedDwg.push_back(s);

    Written same = WriteAndRead(d, d.version, "fixture.dwg");
    ExpectCarriedOn(d, same, Version::R2004);
    EXPECT_EQ(same.report.undecodedObjects, (std::map<std::string, size_t>{{"MYOBJECT", 1}}));
    EXPECT_EQ(same.note.stored, (std::map<std::string, size_t>{{"objects MYOBJECT", 1}}));
    const cad::StoredDwgObject* b = FindStored(same.back, 0x7000);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(cad::dwg::StoredType(b->bytes, Version::R2004), 777); // numbered by this file
    if (Dwgread(same.path).available)
        EXPECT_EQ(DwgreadFaults(same.path, d.version), "");

    for (cad::Version v : {cad::Version::AC1015, cad::Version::AC1032}) {
        Written other = WriteAndRead(d, v, "fixture-other.dwg");
        EXPECT_TRUE(other.note.stored.empty());
        EXPECT_TRUE(other.back.storedDwg.empty());
    }
}

} // namespace
