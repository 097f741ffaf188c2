#include "TestSupport.h"
#include <cad/Cad.h>
#include <gtest/gtest.h>
#include <cstring>
#include <random>

namespace {

// A small R2000 drawing in ASCII, written the way real files look.
std::string SmallDxf(const std::string& eol = "\n")
{
    const char* lines[] = {
        "999", "written by hand", "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015",
        "9", "$DWGCODEPAGE", "3", "ANSI_1252", "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "LINE", "5", "2A", "330", "1F", "100", "AcDbEntity", "8", "Walls", "62", "1", "100", "AcDbLine",
        "10", "1.5", "20", "2.5", "30", "0.0", "11", "10", "21", "20", "31", "0",
        "0", "LWPOLYLINE", "5", "2B", "100", "AcDbEntity", "8", "0", "100", "AcDbPolyline", "90", "3", "70", "1",
        "10", "0", "20", "0", "42", "0.5", "10", "5", "20", "0", "10", "5", "20", "5",
        "0", "FANCYTHING", "5", "2C", "100", "AcDbEntity", "8", "0", "100", "AcDbFancy", "10", "7", "1", "kept",
        "0", "ENDSEC", "0", "EOF"};
    std::string s;
    for (const char* l : lines) s += std::string(l) + eol;
    return s;
}

TEST(DxfReader, ReadsEntitiesWithTheirCommonProperties)
{
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CR LF");
        std::string data = SmallDxf(eol);
        cad::Drawing d;
        cad::Status s = cad::ReadDxfBuffer(data.data(), data.size(), d);
        ASSERT_TRUE(s) << s.message;
        EXPECT_EQ(d.version, cad::Version::AC1015);
        const auto& ents = d.ModelSpace().entities;
        ASSERT_EQ(ents.size(), 3u);
        const cad::Line* l = ents[0].As<cad::Line>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(ents[0].handle, 0x2Au);
        EXPECT_EQ(ents[0].owner, 0x1Fu);
        EXPECT_EQ(ents[0].layer, "Walls");
        EXPECT_EQ(ents[0].color.index, 1);
        EXPECT_EQ(l->start, (cad::Vec3{1.5, 2.5, 0}));
        EXPECT_EQ(l->end, (cad::Vec3{10, 20, 0}));
        const cad::LwPolyline* p = ents[1].As<cad::LwPolyline>();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->vertices.size(), 3u);
        EXPECT_TRUE(p->Closed());
        EXPECT_DOUBLE_EQ(p->vertices[0].bulge, 0.5);
        // Unknown kinds keep every group, subclass markers included.
        const cad::UnknownEntity* u = ents[2].As<cad::UnknownEntity>();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->dxfName, "FANCYTHING");
        ASSERT_EQ(u->tags.size(), 3u);
        EXPECT_EQ(u->tags[0].value, "AcDbFancy");
        EXPECT_EQ(u->tags[2].value, "kept");
    }
}

TEST(DxfReader, AsciiAndBinaryTwinsGiveTheSameModel)
{
    std::string dir = cadtest::CorpusDxfDir();
    if (dir.empty()) GTEST_SKIP() << "corpus folder absent";
    cad::Drawing a, b;
    ASSERT_TRUE(cad::ReadDxf(dir + "/sample_AC1009_ascii.dxf", a));
    ASSERT_TRUE(cad::ReadDxf(dir + "/sample_AC1009_binary.dxf", b));
    EXPECT_EQ(cad::CountEntities(a), cad::CountEntities(b));
    EXPECT_EQ(a.blocks.size(), b.blocks.size());
    EXPECT_EQ(a.tables.layers.records.size(), b.tables.layers.records.size());
    // Binary reals are exact; ASCII ones have 16 digits: same geometry within rounding.
    const auto& la = a.ModelSpace().entities;
    const auto& lb = b.ModelSpace().entities;
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
        const cad::Line* x = la[i].As<cad::Line>();
        const cad::Line* y = lb[i].As<cad::Line>();
        if (!x || !y) continue;
        EXPECT_NEAR(x->start.x, y->start.x, 1e-9 * std::max(1.0, std::fabs(x->start.x)));
        EXPECT_NEAR(x->end.y, y->end.y, 1e-9 * std::max(1.0, std::fabs(x->end.y)));
    }
}

// Damaged input of every sort fails with a one-line reason; never a crash or hang.
TEST(DxfReader, DamagedInputFailsCleanly)
{
    std::string good = SmallDxf();
    std::mt19937 rng(7);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = char(rng());
    std::string binaryHead = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22);
    struct Case { const char* name; std::string data; };
    const Case cases[] = {
        {"empty", ""},
        {"blank lines", "\n\n\n"},
        {"code without value", "0\n"},
        {"not a number as code", "zero\nSECTION\n"},
        {"code out of range", "123456\nX\n"},
        {"no sections", "0\nLINE\n8\n0\n"},
        {"truncated in a section", good.substr(0, good.size() / 2)},
        {"truncated in a value", good.substr(0, good.find("AcDbPolyline") + 5)},
        {"random bytes", garbage},
        {"binary sentinel only", binaryHead},
        {"binary sentinel and garbage", binaryHead + garbage},
        {"binary string without end", binaryHead + std::string("\0\0SECTION", 9)},
        {"unknown version", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nXYZ123\n0\nENDSEC\n0\nEOF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cad::Drawing d;
        cad::Status s = cad::ReadDxfBuffer(c.data.data(), c.data.size(), d);
        EXPECT_FALSE(s.ok);
        EXPECT_FALSE(s.message.empty());
        EXPECT_EQ(s.message.find('\n'), std::string::npos) << s.message;
        EXPECT_TRUE(d.blocks.empty()); // nothing half-read is handed out
    }
}

TEST(DxfReader, CutAnywhereInARealFileNeverCrashes)
{
    std::string dir = cadtest::CorpusDxfDir();
    if (dir.empty()) GTEST_SKIP() << "corpus folder absent";
    for (const char* name : {"sample_2018.dxf", "sample_AC1015_binary.dxf", "sample_AC1009_binary.dxf"}) {
        std::string data = cadtest::ReadFile(dir + "/" + name);
        // Cut anywhere before the last section ends: that file is incomplete.
        std::size_t lastEnd = data.rfind("ENDSEC");
        for (std::size_t cut = 1; cut < lastEnd; cut += lastEnd / 37 + 1) {
            cad::Drawing d;
            cad::Status s = cad::ReadDxfBuffer(data.data(), cut, d);
            EXPECT_FALSE(s.ok) << name << " cut at " << cut;
        }
    }
}

TEST(DxfReader, StrayFollowersAndUnclosedBlocksAreTolerated)
{
    const std::string data =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nLINE\n8\n0\n"          // no ENDBLK
        "0\nBLOCK\n2\nB\n0\nCIRCLE\n8\n0\n40\n1\n0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nVERTEX\n8\n0\n0\nSEQEND\n8\n0\n0\nPOINT\n8\n0\n0\nENDSEC\n0\nEOF\n";
    cad::Drawing d;
    cad::Status s = cad::ReadDxfBuffer(data.data(), data.size(), d);
    ASSERT_TRUE(s) << s.message;
    ASSERT_NE(d.FindBlock("A"), nullptr);
    ASSERT_NE(d.FindBlock("B"), nullptr);
    EXPECT_EQ(d.FindBlock("A")->entities.size(), 1u);
    EXPECT_EQ(d.FindBlock("B")->entities.size(), 1u);
    ASSERT_EQ(d.ModelSpace().entities.size(), 1u);
    EXPECT_TRUE(d.ModelSpace().entities[0].As<cad::Point>());
}

TEST(DxfReader, MissingFileIsReportedWithItsPath)
{
    cad::Drawing d;
    cad::Status s = cad::ReadDxf("/nonexistent/folder/x.dxf", d);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.message.find("/nonexistent/folder/x.dxf"), std::string::npos);
}

TEST(DxfReader, PolylinesAndInsertsCollectTheirFollowers)
{
    const std::string data =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB1\n70\n2\n10\n0\n20\n0\n30\n0\n3\nB1\n"
        "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n3\nPrompt\n2\nTAG\n70\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n2.5\n70\n1\n"
        "0\nVERTEX\n8\n0\n10\n1\n20\n1\n30\n2.5\n42\n1\n0\nVERTEX\n8\n0\n10\n2\n20\n1\n30\n2.5\n0\nSEQEND\n8\n0\n"
        "0\nINSERT\n8\n0\n66\n1\n2\nB1\n10\n5\n20\n5\n30\n0\n"
        "0\nATTRIB\n8\n0\n10\n5\n20\n5\n30\n0\n40\n1\n1\nvalue\n2\nTAG\n70\n0\n0\nSEQEND\n8\n0\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    cad::Drawing d;
    cad::Status s = cad::ReadDxfBuffer(data.data(), data.size(), d);
    ASSERT_TRUE(s) << s.message;
    EXPECT_EQ(d.version, cad::Version::AC1009);
    const auto& ents = d.ModelSpace().entities;
    ASSERT_EQ(ents.size(), 3u);
    const cad::Polyline* p = ents[0].As<cad::Polyline>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(p->elevation, 2.5);
    EXPECT_DOUBLE_EQ(p->vertices[0].bulge, 1);
    const cad::Insert* ins = ents[1].As<cad::Insert>();
    ASSERT_NE(ins, nullptr);
    ASSERT_EQ(ins->attribs.size(), 1u);
    EXPECT_EQ(ins->attribs[0].As<cad::Attrib>()->value, "value");
    ASSERT_NE(d.FindBlock("B1"), nullptr);
    ASSERT_EQ(d.FindBlock("B1")->entities.size(), 1u);
    EXPECT_EQ(d.FindBlock("B1")->entities[0].As<cad::AttDef>()->prompt, "Prompt");
    EXPECT_TRUE(ents[2].As<cad::Line>());
}

TEST(DxfReader, DetectsTheKindOfFileFromItsBytes)
{
    cadtest::TempDir dir;
    struct Case { const char* name; std::string data; cad::FileKind kind; };
    const Case cases[] = {
        {"a.dwg", "0\nSECTION\n", cad::FileKind::Dxf},          // the name does not decide
        {"b.dxf", "AC1015\0\0\0\0\0\0", cad::FileKind::Dwg},
        {"c.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), cad::FileKind::BinaryDxf},
        {"d.dxf", "999\ncomment\n0\nSECTION\n", cad::FileKind::Dxf},
        {"e.dxf", "%PDF-1.4", cad::FileKind::Unknown},
        {"f.dxf", "", cad::FileKind::Unknown},
    };
    for (const Case& c : cases) {
        cadtest::WriteFile((dir / c.name), c.data);
        EXPECT_EQ(cad::DetectFileKind((dir / c.name)), c.kind) << c.name;
    }
}

} // namespace
