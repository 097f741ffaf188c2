// The corpus bodies in every version give the same faces and edges; written in each
// target's form (SAT groups, the ACDSDATA section, inline DWG data, the DWG data store) they
// read back the same, and ezdxf's modeler add-on, where it reads a body, counts what we count.
#include "acis/ModelerData.h"
#include "acis/Wireframe.h"
#include "cad/DxfWriter.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/WriteDwg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "FileContents.h"
#include "TempDir.h"

namespace {

using namespace cad;
namespace fs = std::filesystem;

struct Count {
    size_t faces = 0, edges = 0;
    friend bool operator==(const Count&, const Count&) = default;
};
using Counts = std::map<Handle, Count>;

std::ostream& operator<<(std::ostream& o, const Counts& c) {
    for (const auto& [h, n] : c)
        o << std::hex << h << std::dec << ":" << n.faces << "/" << n.edges << " ";
    return o;
}

std::string Corpus(const std::string& rel) {
    return std::string(QUILLON_CORPUS_DIR) + "/" + rel;
}

Counts BodiesOf(const Drawing& d) {
    Counts out;
    for (const Block& b : d.blocks)
        for (const Entity& e : b.entities)
            if (const auto* u = e.As<UnknownEntity>(); u && acis::IsModelerKind(u->dxfName)) {
                acis::Edges edges = acis::EdgesOf(*u);
                out[e.handle] = {edges.faces, edges.edges.size()};
            }
    return out;
}

Counts Read(const std::string& path) {
    Drawing d;
    Status st = ReadDrawingFile(path, d);
    EXPECT_TRUE(st) << path << ": " << st.message;
    return BodiesOf(d);
}

// One drawing in eight DWG versions and its DXF twins; a second one in three DXF versions.
const Counts kExample = {{0x176, {1, 4}}, {0x2E1, {8, 18}}, {0x37D, {1, 4}}};
const Counts kSample = {{0xD65, {6, 12}}, {0xD69, {1, 7}}, {0xD6A, {7, 15}}};

TEST(AcisCorpus, EveryVersionGivesTheSameFacesAndEdges) {
    if (!fs::exists(Corpus("dwg/example_2018.dwg")))
        GTEST_SKIP() << "corpus not present at " << QUILLON_CORPUS_DIR;
    struct Case {
        const char* file;
        const Counts& expected;
    } cases[] = {
        {"dwg/example_r13.dwg", kExample},        {"dwg/example_r14.dwg", kExample},
        {"dwg/example_2000.dwg", kExample},       {"dwg/example_2004.dwg", kExample},
        {"dwg/example_2007.dwg", kExample},       {"dwg/example_2010.dwg", kExample},
        {"dwg/example_2013.dwg", kExample},       {"dwg/example_2018.dwg", kExample},
        {"dxf/example_r14.dxf", kExample},        {"dxf/example_2000.dxf", kExample},
        {"dxf/example_2018.dxf", kExample},       {"dxf/sample_AC1015_binary.dxf", kSample},
        {"dxf/sample_AC1021_ascii.dxf", kSample}, {"dxf/sample_AC1032_binary.dxf", kSample},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(Corpus(c.file)), c.expected) << c.file;
}

// Each source form through each target form, read back by our reader: the text form
// inline and in groups, the binary form inline (DWG 2004-2010) and in ACDSDATA, converted
// to text where the target holds only that.
TEST(AcisCorpus, RoundTripsKeepTheBodiesInEachTargetsForm) {
    if (!fs::exists(Corpus("dwg/example_2018.dwg")))
        GTEST_SKIP() << "corpus not present at " << QUILLON_CORPUS_DIR;
    test_support::TempDir tmp;
    const char* sources[] = {"dwg/example_2000.dwg", "dwg/example_2004.dwg", "dwg/example_2018.dwg",
                             "dxf/example_2000.dxf", "dxf/example_2018.dxf"};
    struct Target {
        const char* name;
        Version v;
        bool dwg;
    } targets[] = {{"dxf2000", Version::AC1015, false}, {"dxf2010", Version::AC1024, false},
                   {"dxf2018", Version::AC1032, false}, {"dwg2000", Version::AC1015, true},
                   {"dwg2004", Version::AC1018, true},  {"dwg2010", Version::AC1024, true},
                   {"dwg2013", Version::AC1027, true},  {"dwg2018", Version::AC1032, true}};
    for (const char* src : sources) {
        Drawing d;
        ASSERT_TRUE(ReadDrawingFile(Corpus(src), d)) << src;
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(src) + " -> " + t.name);
            std::string out = tmp.Path() + "/" + fs::path(src).stem().string() + "." + t.name +
                              (t.dwg ? ".dwg" : ".dxf");
            std::map<std::string, size_t> leftOut;
            if (t.dwg) {
                dwg::WriteNote note;
                ASSERT_TRUE(dwg::WriteDwg(d, t.v, out, note));
                leftOut = note.leftOut;
            } else {
                DxfWriteReport report;
                ASSERT_TRUE(WriteDxf(d, out, DxfWriteOptions{t.v, false}, &report));
                leftOut = report.dropped;
            }
            // Binary bodies go into text-only targets as SAT text of their version.
            for (const auto& [kind, n] : leftOut)
                EXPECT_EQ(kind.find("modeler"), std::string::npos) << kind;
            EXPECT_EQ(Read(out), kExample);
        }
    }
}

// ezdxf, an independent reader of the modeler data in DXF files, counts the same faces and
// edges wherever it can read a body (it reads neither release 1 SAT nor every 2013+ body).
TEST(AcisCorpus, EzdxfCountsTheSameWhereItReadsTheBody) {
    if (!fs::exists(Corpus("dwg/example_2018.dwg")))
        GTEST_SKIP() << "corpus not present at " << QUILLON_CORPUS_DIR;
    if (std::system("/usr/bin/python3 -c 'import ezdxf.acis' 2>/dev/null") != 0)
        GTEST_SKIP() << "ezdxf with its modeler add-on is not installed for /usr/bin/python3";
    test_support::TempDir tmp;
    std::vector<std::string> files = {Corpus("dxf/example_2000.dxf"),
                                      Corpus("dxf/example_2018.dxf"),
                                      Corpus("dxf/sample_AC1015_binary.dxf")};
    // And what we write: the binary bodies of a 2018 DWG in our ACDSDATA and converted to
    // SAT groups, the text of an R2000 DWG in SAT groups. (ezdxf's text reader knows only
    // the end marker of the older releases, so it reads none of the converted bodies, which
    // end as their release's text does; our own reader checks those in the round trips.)
    for (auto [src, v, name] : {std::tuple{"dwg/example_2018.dwg", Version::AC1032, "a.dxf"},
                                std::tuple{"dwg/example_2000.dwg", Version::AC1015, "b.dxf"},
                                std::tuple{"dwg/example_2018.dwg", Version::AC1024, "c.dxf"}}) {
        Drawing d;
        ASSERT_TRUE(ReadDrawingFile(Corpus(src), d));
        files.push_back(tmp.Path() + "/" + name);
        ASSERT_TRUE(WriteDxf(d, files.back(), DxfWriteOptions{v, false}, nullptr));
    }
    std::string cmd = "/usr/bin/python3 " + std::string(ACIS_PEER_SCRIPT);
    for (const std::string& f : files)
        cmd += " '" + f + "'";
    cmd += " > '" + tmp.Path() + "/peer.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::istringstream lines(test_support::ReadFile(tmp.Path() + "/peer.txt"));
    std::map<std::string, Counts> ours;
    size_t compared = 0;
    for (std::string file, handle, faces, edges; lines >> file >> handle >> faces;) {
        std::getline(lines, edges);
        if (faces == "ERR")
            continue;
        if (!ours.count(file))
            ours[file] = Read(file);
        Count c = ours[file][ParseHandle(handle)];
        EXPECT_EQ(c.faces, std::stoul(faces)) << file << " " << handle;
        EXPECT_EQ(c.edges, std::stoul(edges)) << file << " " << handle;
        ++compared;
    }
    EXPECT_GE(compared, 15u) << "ezdxf read fewer bodies than it did when this test was written";
}

} // namespace
