// Tables and their styles written from DXF: the corpus drawings that hold them, written as
// DWG of every version that stores the kind, come back through our reader with the
// source's groups; dwgread finds nothing wrong with the file and dwg2dxf gives the table
// style's groups too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CorpusFiles.h"
#include "IndependentReaders.h"
#include "TableKindsCommon.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "WrittenDwg.h"

namespace fs = std::filesystem;

namespace {

struct Kind {
    const char* name;
    const char* note;                          // how the writer's note counts it
    std::set<int> versionBound;                // groups some versions store and others do not
    cad::Version until = cad::Version::AC1032; // the last version written with these groups
};
const Kind kKinds[] = {
    {"TABLESTYLE", "objects TABLESTYLE", {90, 91, 1}},
    {"CELLSTYLEMAP", "objects CELLSTYLEMAP", {}},
    {"TABLEGEOMETRY", "objects TABLEGEOMETRY", {}},
    {"TABLECONTENT", "objects TABLECONTENT", {}},
    // The anonymous block of a table is named anew by the writer.
    {"ACAD_TABLE", "ACAD_TABLE", {2}},
};

// The kind's groups without those only some versions store (and without the form
// version 280 a 2010 table style starts with).
std::vector<cad::Tags> Comparable(const cad::Drawing& d, const Kind& k) {
    std::vector<cad::Tags> out = tables_test::GroupsOf(d, k.name);
    for (cad::Tags& tags : out) {
        if (tags.size() > 2 && tags[1].code == 280 && tags[2].code == 3)
            tags.erase(tags.begin() + 1);
        std::erase_if(tags, [&](const cad::Tag& t) { return k.versionBound.count(t.code) > 0; });
    }
    return out;
}

std::string Text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The groups of the first TABLESTYLE of a DXF text after its AcDbTableStyle marker, with
// style names and handles left out (readers name or number them their own way).
cad::Tags TableStyleOfText(const std::string& text) {
    std::istringstream in(text);
    std::string code, value;
    cad::Tags out;
    bool inKind = false, inSub = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int c = std::atoi(code.c_str());
        if (c == 0) {
            if (inKind)
                break;
            inKind = value == "TABLESTYLE";
            continue;
        }
        const size_t first = value.find_first_not_of(' ');
        value = first == std::string::npos ? "" : value.substr(first);
        if (inKind && c == 100)
            inSub = value == "AcDbTableStyle";
        else if (inKind && inSub && c != 7)
            out.push_back(cad::Tag(c, value));
    }
    return out;
}

const cad::Version kVersions[] = {cad::Version::AC1015, cad::Version::AC1018, cad::Version::AC1021,
                                  cad::Version::AC1024, cad::Version::AC1027, cad::Version::AC1032};

} // namespace

TEST(DwgTableKinds, WrittenFromDxfComeBack) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found";
    const bool dwg2dxf = HaveDwg2Dxf();
    if (!dwg2dxf)
        std::printf("dwg2dxf not present: dwgread does not check the written files\n");
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_tables_write";
    fs::create_directories(dir);
    int drawings = 0;
    // A source written in a version before 2007 gives what its earlier twin (the same
    // drawing saved by the writing program as a 2000 DXF) holds, in later versions what its
    // later twin (saved as 2018) holds.
    struct Source {
        const char* name;
        const char* earlier;
        const char* later;
    };
    for (const Source& src : {Source{"example_2000", "example_2000", "example_2018"},
                              Source{"example_2018", "example_2000", "example_2018"},
                              Source{"sample_2000", "sample_2000", "sample_2018"},
                              Source{"sample_2018", "sample_2000", "sample_2018"}}) {
        const char* name = src.name;
        cad::Drawing d, earlier, later;
        ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/" + name + ".dxf", d).ok) << name;
        ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/" + src.earlier + ".dxf", earlier).ok);
        ASSERT_TRUE(cad::ReadDrawingFile(CorpusDir() + "/dxf/" + src.later + ".dxf", later).ok);
        ++drawings;
        for (cad::Version v : kVersions) {
            const std::string label = std::string(name) + " as " + std::string(cad::VersionName(v));
            SCOPED_TRACE(label);
            WrittenDwg out;
            ASSERT_TRUE(WriteAndReadBack(d, v, out));
            auto& [bytes, note, back, report] = out;
            for (const Kind& k : kKinds) {
                SCOPED_TRACE(k.name);
                const auto want = Comparable(v < cad::Version::AC1021 ? earlier : later, k),
                           got = Comparable(back, k);
                if (want.empty())
                    continue;
                if (v > k.until) {
                    // Named: left out, or for a table its block reference.
                    EXPECT_EQ(note.leftOut[k.note] + note.converted[k.note], want.size());
                    continue;
                }
                EXPECT_EQ(note.leftOut.count(k.note), 0u);
                // A table goes in the form of the file's version (values from 2007, its
                // content inside it from 2010), named as converted when that is not its
                // source's.
                const bool laterSource = std::string(name) == src.later;
                const bool laterTable = std::string(k.name) == "ACAD_TABLE" &&
                                        laterSource != (v >= cad::Version::AC1021);
                EXPECT_EQ(note.converted[k.note], laterTable ? want.size() : 0u);
                EXPECT_EQ(note.written[k.note], laterTable ? 0u : want.size());
                ASSERT_EQ(got.size(), want.size());
                for (size_t i = 0; i < want.size(); ++i)
                    EXPECT_EQ(tables_test::FirstDifference(got[i], want[i]), "") << "object " << i;
            }
            if (!dwg2dxf)
                continue;
            const std::string dwg = (dir / (label + ".dwg")).string();
            std::ofstream(dwg, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            EXPECT_EQ(DwgreadFaults(dwg, v), "");
            // dwg2dxf misreads the table style of the writing program's own 2007 and later
            // saves too (its rows after the first, the cell styles of the later form).
            if (v >= cad::Version::AC1021)
                continue;
            const std::string dxf = (dir / (label + ".dxf")).string();
            Dwg2Dxf(dwg, dxf);
            cad::Tags want = TableStyleOfText(Text(CorpusDir() + "/dxf/" + name + ".dxf")),
                      theirs = TableStyleOfText(Text(dxf));
            for (cad::Tags* t : {&want, &theirs}) {
                if (!t->empty() && t->front().code == 280 && t->size() > 1 && (*t)[1].code == 3)
                    t->erase(t->begin());
                std::erase_if(*t, [](const cad::Tag& g) {
                    return g.code == 90 || g.code == 91 || g.code == 1;
                });
            }
            EXPECT_EQ(tables_test::FirstDifference(theirs, want), "") << "dwg2dxf of " << dwg;
        }
    }
    EXPECT_GT(drawings, 0);
}
