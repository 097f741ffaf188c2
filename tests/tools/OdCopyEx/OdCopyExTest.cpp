#include "HostileDxf.h"
#include "TestSupport.h"
#include <algorithm>
#include <cstdio>
#include <map>
#include <cad/Cad.h>
#include <gtest/gtest.h>
#if __has_include("cad/dwg/WriteDwg.h")
#include "cad/dwg/WriteDwg.h"
#endif

namespace {

using cadtest::ProcessResult;
using cadtest::RunProgram;

// A small drawing in a folder whose name has blanks and non-ASCII letters,
// as users' folders do.
class OdCopyEx : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_dir / "my drawings 图纸";
        ASSERT_EQ(RunProgram({"/bin/mkdir", m_folder}).exitCode, 0);
        cad::Drawing d;
        cad::Entity e;
        e.data = cad::Line{{0, 0, 0}, {10, 10, 0}};
        d.ModelSpace().entities.push_back(e);
        cad::Entity lw;
        lw.data = cad::LwPolyline{{{0, 0}, {5, 0}, {5, 5}}, 1};
        d.ModelSpace().entities.push_back(lw);
        m_input = m_folder + "/in plan.dxf";
        ASSERT_TRUE(cad::WriteDxf(d, m_input, {cad::Version::AC1015, false}));
        m_inputBytes = cadtest::ReadFile(m_input);
    }

    ProcessResult Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {ODCOPYEX_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }

    static bool OneLine(const std::string& s) { return !s.empty() && s.find('\n') == s.size() - 1; }

    cad::Version VersionOf(const std::string& path)
    {
        cad::Drawing d;
        cad::Status s = cad::ReadDxf(path, d);
        EXPECT_TRUE(s) << s.message;
        return d.version;
    }

    cadtest::TempDir m_dir;
    std::string m_folder, m_input, m_inputBytes;
};

TEST_F(OdCopyEx, VersionWordsGiveThatVersion)
{
    const std::pair<const char*, cad::Version> words[] = {
        {"ACAD12", cad::Version::AC1009},   {"ACAD13", cad::Version::AC1012},   {"ACAD14", cad::Version::AC1014},
        {"ACAD2000", cad::Version::AC1015}, {"ACAD2004", cad::Version::AC1018}, {"ACAD2007", cad::Version::AC1021},
        {"ACAD2010", cad::Version::AC1024}, {"ACAD2013", cad::Version::AC1027}, {"ACAD2018", cad::Version::AC1032}};
    for (const auto& [word, version] : words) {
        SCOPED_TRACE(word);
        std::string out = m_folder + "/out " + word + ".dxf";
        ProcessResult r = Run({m_input, out, word, "dxf"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.err.empty());
        EXPECT_EQ(VersionOf(out), version);
    }
    EXPECT_EQ(cadtest::ReadFile(m_input), m_inputBytes); // the input is never touched
}

TEST_F(OdCopyEx, WithoutATargetVersionTheInputVersionIsKept)
{
    struct Case { std::vector<std::string> tail; };
    const Case cases[] = {{{"dxf"}}, {{"DWG2DXF", "dxf"}}};
    for (const Case& c : cases) {
        std::string out = m_folder + "/kept.dxf";
        std::vector<std::string> args = {m_input, out};
        args.insert(args.end(), c.tail.begin(), c.tail.end());
        ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(VersionOf(out), cad::Version::AC1015);
    }
}

TEST_F(OdCopyEx, DwgVersionWordsGiveThatDwgVersion)
{
    const std::pair<const char*, const char*> words[] = {
        {"ACAD13", "AC1012"},   {"ACAD14", "AC1014"},   {"ACAD2000", "AC1015"}, {"ACAD2004", "AC1018"},
        {"ACAD2007", "AC1021"}, {"ACAD2010", "AC1024"}, {"ACAD2013", "AC1027"}, {"ACAD2018", "AC1032"}};
    for (const auto& [word, magic] : words) {
        SCOPED_TRACE(word);
        std::string out = m_folder + "/out " + word + ".dwg";
        ProcessResult r = Run({m_input, out, word, "dwg"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(cadtest::ReadFile(out).substr(0, 6), magic);
        cad::Drawing d;
        cad::Status st = cad::ReadDrawingFile(out, d);
        ASSERT_TRUE(st) << st.message;
        EXPECT_EQ(d.ModelSpace().entities.size(), 2u); // R13 holds the polyline as POLYLINE
    }
    EXPECT_EQ(cadtest::ReadFile(m_input), m_inputBytes);
}

// Every version word with either format, on a DXF and an old DWG: a DWG version the writer
// has (its version table says which) ends green, read back in that version; one it lacks is
// refused in one line without a file.
TEST_F(OdCopyEx, EveryVersionWordWithEitherFormat)
{
    const std::pair<const char*, cad::Version> words[] = {
        {"ACAD12", cad::Version::AC1009},   {"ACAD13", cad::Version::AC1012},   {"ACAD14", cad::Version::AC1014},
        {"ACAD2000", cad::Version::AC1015}, {"ACAD2004", cad::Version::AC1018}, {"ACAD2007", cad::Version::AC1021},
        {"ACAD2010", cad::Version::AC1024}, {"ACAD2013", cad::Version::AC1027}, {"ACAD2018", cad::Version::AC1032}};
    std::vector<std::string> inputs = {m_input};
    const std::string old = std::string(QUILLON_CORPUS_DIR) + "/dwg/pre13_r11_entities-2d.dwg";
    if (cadtest::FileExists(old) && cad::HaveDwgReader())
        inputs.push_back(old);
    else
        std::printf("corpus folder or DWG reader absent: the old DWG input is not tried\n");
    for (const std::string& in : inputs)
        for (const auto& [word, version] : words)
            for (const char* format : {"dwg", "dxf"}) {
                SCOPED_TRACE(in + " " + word + " " + format);
                const std::string out = m_folder + "/out " + word + "." + format;
                ProcessResult r = Run({in, out, word, format});
                const bool dwg = std::string(format) == "dwg";
#if __has_include("cad/dwg/WriteDwg.h")
                const bool writable = !dwg || cad::dwg::CanWriteDwg(version);
#else
                const bool writable = !dwg;
#endif
                if (!writable) {
                    EXPECT_EQ(r.exitCode, 2);
                    EXPECT_TRUE(OneLine(r.err)) << r.err;
                    EXPECT_FALSE(cadtest::FileExists(out));
                    continue;
                }
                ASSERT_EQ(r.exitCode, 0) << r.err;
                cad::Drawing d;
                cad::Status st = cad::ReadDrawingFile(out, d);
                ASSERT_TRUE(st) << st.message;
                if (dwg)
                    EXPECT_EQ(cadtest::ReadFile(out).substr(0, 6), cad::VersionName(version));
                else
                    EXPECT_EQ(d.version, version);
                EXPECT_FALSE(d.ModelSpace().entities.empty());
            }
    EXPECT_EQ(cadtest::ReadFile(m_input), m_inputBytes);
}

// No word (or DXF2DWG) keeps the input's version.
TEST_F(OdCopyEx, DwgWithoutAWordKeepsTheInputVersion)
{
    cad::Drawing d;
    cad::Entity e;
    e.data = cad::Line{{0, 0, 0}, {1, 2, 0}};
    d.ModelSpace().entities.push_back(e);
    struct Case {
        cad::Version input;
        const char* magic;
        std::string says;
    };
    const Case cases[] = {{cad::Version::AC1015, "AC1015", ""},
                          {cad::Version::AC1009, "AC1009", ""},
                          {cad::Version::AC1021, "AC1021", ""},
                          {cad::Version::AC1032, "AC1032", ""}};
    for (const Case& c : cases) {
        const std::string in = m_folder + "/in " + std::string(cad::VersionName(c.input)) + ".dxf";
        ASSERT_TRUE(cad::WriteDxf(d, in, {c.input, false}));
        for (const std::vector<std::string>& tail : {std::vector<std::string>{"dwg"},
                                                     std::vector<std::string>{"DXF2DWG", "dwg"}}) {
            SCOPED_TRACE(in + " " + tail.front());
            const std::string out = m_folder + "/kept.dwg";
            std::vector<std::string> args = {in, out};
            args.insert(args.end(), tail.begin(), tail.end());
            ProcessResult r = Run(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(cadtest::ReadFile(out).substr(0, 6), c.magic);
            if (c.says.empty())
                EXPECT_EQ(r.out.find("written as"), std::string::npos) << r.out;
            else
                EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        }
    }
}

TEST_F(OdCopyEx, DwgInputUsesTheDwgReaderOrIsRefused)
{
    std::string dwg = std::string(QUILLON_CORPUS_DIR) + "/dwg/sample_2018.dwg";
    if (!cadtest::FileExists(dwg)) GTEST_SKIP() << "corpus folder absent";
    std::string out = m_folder + "/from dwg.dxf";
    ProcessResult r = Run({dwg, out, "DWG2DXF", "dxf"});
    if (cad::HaveDwgReader()) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(VersionOf(out), cad::Version::AC1032);
    } else {
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_FALSE(cadtest::FileExists(out));
    }
}

// The one-line report keeps apart what the target version cannot hold and
// what the reader could not decode (which no target version would change).
TEST_F(OdCopyEx, ReportTellsVersionLimitsFromWhatWasNotDecoded)
{
    cad::Drawing d;
    cad::Entity ray;
    ray.data = cad::Ray{{0, 0, 0}, {1, 0, 0}};
    d.ModelSpace().entities.push_back(ray);
    const std::string rays = m_folder + "/ray.dxf";
    ASSERT_TRUE(cad::WriteDxf(d, rays, {cad::Version::AC1015, false}));
    const std::string dwg = std::string(QUILLON_CORPUS_DIR) + "/dwg/example_2018.dwg";
    struct Case {
        std::string input;
        const char* word;
        std::vector<std::string> says, never;
    };
    std::vector<Case> cases = {
        {rays, "ACAD12", {"AC1009 cannot hold RAY x1"}, {"not decoded"}},
        {rays, "ACAD2018", {}, {"cannot hold", "not decoded"}},
    };
    if (cad::HaveDwgReader() && cadtest::FileExists(dwg)) {
        // Its multileaders and solids come through with their groups and modeler data.
        cases.push_back({dwg, "DWG2DXF", {"kept raw as read: entities 3DSOLID x1", "MULTILEADER x1", "not decoded from the input, left out: objects "}, {"cannot hold"}});
        cases.push_back({dwg, "ACAD12", {"AC1009 cannot hold ", "RAY x1", "not decoded from the input, left out: objects "}, {}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " " + c.word);
        const std::string out = m_folder + "/report.dxf";
        ProcessResult r = Run({c.input, out, c.word, "dxf"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.out.empty() || OneLine(r.out)) << r.out;
        for (const std::string& s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << s << " in: " << r.out;
        for (const std::string& s : c.never) EXPECT_EQ(r.out.find(s), std::string::npos) << s << " in: " << r.out;
    }
}

// What the reader could not decode goes into a DWG of the input's own version as it was
// stored, and the note says so; any other version leaves it out, named.
TEST_F(OdCopyEx, DwgOfTheInputsVersionCarriesOnWhatWasNotDecoded)
{
    const std::string dwg = std::string(QUILLON_CORPUS_DIR) + "/dwg/example_2018.dwg";
    if (!cad::HaveDwgReader() || !cadtest::FileExists(dwg))
        GTEST_SKIP() << "no DWG reader or corpus folder absent";
    struct Case {
        const char* word;
        std::vector<std::string> says, never;
    };
    const Case cases[] = {
        // Its multileader and light are decoded into groups and written from them.
        {"DXF2DWG", {"kept as stored in the input: objects ", "MULTILEADER x1", "LIGHT x1"},
         {"not decoded from the input", "the DWG writer cannot encode, left out: entities "}},
        {"ACAD2000", {"not decoded from the input, left out: objects ", "MULTILEADER x1"}, {"kept as stored"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string out = m_folder + "/kept as stored.dwg";
        ProcessResult r = Run({dwg, out, c.word, "dwg"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(OneLine(r.out)) << r.out;
        for (const std::string& s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << s << " in: " << r.out;
        for (const std::string& s : c.never) EXPECT_EQ(r.out.find(s), std::string::npos) << s << " in: " << r.out;
    }
}

TEST_F(OdCopyEx, BadInputFailsWithOneLineAndNoOutput)
{
    std::string truncated = m_inputBytes.substr(0, m_inputBytes.size() / 2);
    std::string garbage(3000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) & 0xFF);
    struct Case { const char* name; std::string data; };
    const Case cases[] = {{"empty.dxf", ""}, {"truncated.dxf", truncated}, {"garbage.dxf", garbage},
                          {"fake.dwg", "AC1032" + garbage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = m_folder + "/" + c.name;
        cadtest::WriteFile(in, c.data);
        for (const char* format : {"dxf", "dwg"}) {
            std::string out = m_folder + "/bad out." + format;
            ProcessResult r = Run({in, out, "ACAD2018", format});
            EXPECT_EQ(r.exitCode, 1) << format;
            EXPECT_TRUE(OneLine(r.err)) << r.err;
            EXPECT_FALSE(cadtest::FileExists(out));
        }
        EXPECT_EQ(cadtest::ReadFile(in), c.data);
    }
    // Nothing was left behind: only the inputs and the source drawing.
    EXPECT_EQ(cadtest::FileNamesIn(m_folder).size(), std::size(cases) + 1);
}

TEST_F(OdCopyEx, UsageErrorsAreRefused)
{
    std::string out = m_folder + "/never.dxf";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {m_input},
        {m_input, out},
        {m_input, out, "ACAD1999", "dxf"},
        {m_input, out, "ACAD2004", "pdf"},
        {m_input, m_input, "ACAD2004", "dxf"}, // would overwrite its own input
        {m_folder + "/missing.dxf", out, "ACAD2004", "dxf"},
        {m_input, m_input, "ACAD2004", "dwg"}, // the same, as DWG
        {m_input, m_folder + "/no such folder/out.dwg", "ACAD2018", "dwg"},
    };
    for (const auto& args : cases) {
        ProcessResult r = Run(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_FALSE(cadtest::FileExists(out));
    }
    EXPECT_EQ(cadtest::ReadFile(m_input), m_inputBytes);
}

} // namespace

// Damaged values never pass for sound: the entity is left out and named, the note says the
// file is damaged; with nothing sound left the run fails without output.
TEST_F(OdCopyEx, DamagedInputIsNamedOrRefused)
{
    using namespace cadtest;
    struct Case {
        const char* what;
        std::vector<DxfEntity> entities;
        int exitCode;
        const char* note;
        std::size_t lines;
    };
    const Case cases[] = {
        {"one moved line end", {DxfLine("0", "0", "21.6", "3"), DxfLine("0", "0", "2.9e155", "3")}, 0,
         "OdCopyEx: input is damaged; damaged, left out: LINE \xC3\x97" "1\n", 1},
        {"huge arc angle", {DxfLine("0", "0", "21.6", "3"), DxfArc("1", "1.5e156", "10")}, 0,
         "OdCopyEx: input is damaged; damaged, left out: ARC \xC3\x97" "1\n", 1},
        {"nothing sound", {DxfLine("nan", "0", "1", "1")}, 1, "", 0},
        {"sound", {DxfLine("0", "0", "21.6", "3")}, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string in = m_folder + "/damaged.dxf", out = m_folder + "/damaged out.dxf";
        cadtest::WriteFile(in, DxfText(c.entities));
        ProcessResult r = Run({in, out, "ACAD2018", "dxf"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, c.note);
        EXPECT_EQ(cadtest::FileExists(out), c.exitCode == 0);
        if (c.exitCode != 0) {
            EXPECT_TRUE(OneLine(r.err)) << r.err;
            continue;
        }
        cad::Drawing d;
        ASSERT_TRUE(cad::ReadDxf(out, d));
        EXPECT_EQ(d.ModelSpace().entities.size(), c.lines);
        std::remove(out.c_str());
    }
}

namespace {

std::map<std::string, int> EntityKinds(const cad::Drawing& d)
{
    std::map<std::string, int> n;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            ++n[e.DxfName()];
    return n;
}

// The kinds named in the note's object lists ("objects A x1, B x2" up to the clause's end
// or its entity list).
std::vector<std::string> NamedAsObjects(const std::string& note)
{
    std::vector<std::string> names;
    for (std::size_t at = note.find("objects "); at != std::string::npos; at = note.find("objects ", at)) {
        at += 8;
        std::size_t end = std::min(note.find(';', at), note.find(", entities", at));
        std::string list = note.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (std::size_t p = 0; p < list.size();) {
            std::size_t q = std::min(list.find(", ", p), list.size());
            std::string item = list.substr(p, q - p);
            names.push_back(item.substr(0, item.rfind(" x")));
            p = q + 2;
        }
    }
    return names;
}

} // namespace

// The corpus drawing with multileaders, tables, lights and solids copied to old and new
// targets: every entity kind of which the copy holds fewer is named in the note with its
// count, and no entity kind is named among the objects.
TEST_F(OdCopyEx, NoteNamesEveryEntityKindTheCopyHoldsFewerOf)
{
    const std::string dwg = std::string(QUILLON_CORPUS_DIR) + "/dwg/example_2018.dwg";
    if (!cad::HaveDwgReader() || !cadtest::FileExists(dwg))
        GTEST_SKIP() << "corpus folder or DWG reader absent";
    cad::Drawing src;
    ASSERT_TRUE(cad::ReadDrawingFile(dwg, src));
    const std::map<std::string, int> before = EntityKinds(src);
    struct Case {
        const char* word;
        const char* format;
        std::vector<std::string> says;
    } const cases[] = {
        {"ACAD12", "dxf", {"AC1009 exploded into what they draw: 3DSOLID x1, ACAD_TABLE x1, ARC_DIMENSION x1, MULTILEADER x1, REGION x2", "AC1009 has no objects section, not written: objects "}},
        {"ACAD14", "dxf", {"AC1014 exploded into what they draw: ACAD_TABLE x1, ARC_DIMENSION x1, MULTILEADER x1", "AC1014 cannot hold LIGHT x1"}},
        {"ACAD14", "dwg", {"AC1014 exploded into what they draw: ", "the DWG writer cannot encode, left out: objects ACDBDETAILVIEWSTYLE x1, ACDBSECTIONVIEWSTYLE x1, DIMASSOC x8, MATERIAL x4, MLEADERSTYLE x1, SUN x1, TABLECONTENT x1, TABLEGEOMETRY x1, TABLESTYLE x1, VISUALSTYLE x24"}},
        {"ACAD2018", "dwg", {"kept raw as read: entities 3DSOLID x1, ACAD_TABLE x1, ARC_DIMENSION x1, LIGHT x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.format);
        const std::string out = m_folder + "/copy." + c.format;
        ProcessResult r = Run({dwg, out, c.word, c.format});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(OneLine(r.out)) << r.out;
        for (const std::string& s : c.says)
            EXPECT_NE(r.out.find(s), std::string::npos) << s << " in: " << r.out;
        cad::Drawing copy;
        ASSERT_TRUE(cad::ReadDrawingFile(out, copy));
        const std::map<std::string, int> after = EntityKinds(copy);
        for (const auto& [kind, n] : before) {
            auto it = after.find(kind);
            int kept = it == after.end() ? 0 : it->second;
            // Named with its count, or with why ("3DSOLID (text modeler data) x1").
            if (kept < n)
                EXPECT_TRUE(r.out.find(" " + kind + " x") != std::string::npos ||
                            r.out.find(" " + kind + " (") != std::string::npos)
                    << kind << " in: " << r.out;
        }
        for (const std::string& name : NamedAsObjects(r.out))
            EXPECT_EQ(before.count(name), 0u) << name << " is an entity, named as an object in: " << r.out;
        std::remove(out.c_str());
    }
}
