// The classes section: the corpus drawings' classes written again read the same, with a
// sound CRC; kinds get their fixed type where the version has one, else a class made on
// first use.
#include <gtest/gtest.h>

#include "Classes.h"
#include "ClassesWriter.h"
#include "CorpusFiles.h"
#include "FileSections.h"
#include "cad/Drawing.h"

namespace cad::dwg {
namespace {

TEST(ClassesWriter, CorpusClassesWriteBackUnchanged) {
    std::vector<std::string> files = CorpusDwgFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << QUILLON_CORPUS_DIR;
    int checked = 0;
    for (const std::string& path : files) {
        std::vector<unsigned char> file = ReadBytes(path);
        FileSections s;
        s.version = VersionFromMagic(std::string_view(reinterpret_cast<const char*>(file.data()),
                                                      std::min<size_t>(6, file.size())));
        std::string err;
        if (s.version == Version::Unknown || s.version == Version::R2007)
            continue;
        bool ok = s.version <= Version::R2000 ? ReadSectionsR15(file, s, err)
                                              : ReadSectionsR2004(file, s, err);
        ASSERT_TRUE(ok) << path << ": " << err;
        SCOPED_TRACE(path);
        std::vector<ClassDef> orig, again;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            ReadClasses(s.classes, s.version, s.maintenance, s.codePage, orig, err, warnings));
        std::vector<uint8_t> mine = WriteClassesSection(orig, s.version, s.maintenance, s.codePage);
        warnings.clear();
        ASSERT_TRUE(ReadClasses(mine, s.version, s.maintenance, s.codePage, again, err, warnings))
            << err;
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        ASSERT_EQ(again.size(), orig.size());
        for (size_t i = 0; i < orig.size(); ++i) {
            EXPECT_EQ(again[i].number, orig[i].number);
            EXPECT_EQ(again[i].dxfName, orig[i].dxfName);
            EXPECT_EQ(again[i].cppName, orig[i].cppName);
            EXPECT_EQ(again[i].appName, orig[i].appName);
            EXPECT_EQ(again[i].proxyFlags, orig[i].proxyFlags);
            EXPECT_EQ(again[i].isEntity, orig[i].isEntity);
            EXPECT_EQ(again[i].wasZombie, orig[i].wasZombie);
            if (s.version >= Version::R2004)
                EXPECT_EQ(again[i].instances, orig[i].instances);
        }
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

TEST(ClassesWriter, FixedTypesWhereTheVersionHasThemClassesElsewhere) {
    struct Case {
        const char* kind;
        Version v;
        int type; // 0: a class
    };
    const Case kCases[] = {
        {"DICTIONARY", Version::R13, 42},
        {"MLINESTYLE", Version::R2018, 73},
        {"XRECORD", Version::R14, 0},
        {"XRECORD", Version::R2000, 79},
        {"LWPOLYLINE", Version::R14, 0},
        {"LWPOLYLINE", Version::R2000, 77},
        {"HATCH", Version::R2018, 78},
        {"LAYOUT", Version::R2000, 0},
        {"LAYOUT", Version::R2004, 82},
        {"ACDBPLACEHOLDER", Version::R2000, 0},
        {"ACDBPLACEHOLDER", Version::R2010, 80},
        {"ACDBDICTIONARYWDFLT", Version::R2018, 0},
        {"IMAGE", Version::R2018, 0},
    };
    Drawing d;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " in " + VersionName(c.v));
        ClassRegistry reg(c.v, d);
        int t = reg.TypeOf(c.kind);
        if (c.type) {
            EXPECT_EQ(t, c.type);
            EXPECT_TRUE(reg.classes().empty());
        } else {
            EXPECT_EQ(t, 500);
            ASSERT_EQ(reg.classes().size(), 1u);
            EXPECT_EQ(reg.classes()[0].dxfName, c.kind);
            EXPECT_EQ(reg.TypeOf(c.kind), 500); // asked again: the same class
        }
    }
}

TEST(ClassesWriter, KindsTheWriterDoesNotKnowComeFromTheSourcesClasses) {
    Drawing d;
    d.classes.push_back({{Tag(1, "MYKIND"), Tag(2, "AcDbMyKind"), Tag(3, "MyApp"), Tag(90, 1025),
                          Tag(91, 0), Tag(280, 0), Tag(281, 1)}});
    ClassRegistry reg(Version::R2018, d);
    EXPECT_EQ(reg.ClassOf("NOSUCHKIND"), 0);
    ASSERT_EQ(reg.ClassOf("MYKIND"), 500);
    reg.Count(500);
    reg.Count(500);
    const ClassDef& c = reg.classes().front();
    EXPECT_EQ(c.cppName, "AcDbMyKind");
    EXPECT_EQ(c.appName, "MyApp");
    EXPECT_EQ(c.proxyFlags, 1025);
    EXPECT_TRUE(c.isEntity);
    EXPECT_EQ(c.instances, 2);
}

} // namespace
} // namespace cad::dwg
