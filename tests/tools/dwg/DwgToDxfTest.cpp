// A DWG read into the model and written as DXF is read back by an
// independent reader (ezdxf) with the same entities.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "CorpusFiles.h"
#include "cad/DxfWriter.h"
#include "cad/dwg/ReadDwg.h"

namespace {

const char* kPython = "/usr/bin/python3";

std::map<std::string, long> EzdxfCounts(const std::string& dxf, int& exitCode) {
    std::string cmd = std::string(kPython) + " " +
                      QUILLON_SOURCE_DIR "/tests/tools/dwg/ezdxf_counts.py '" + dxf + "'";
    std::map<std::string, long> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        exitCode = -1;
        return out;
    }
    char line[512];
    while (fgets(line, sizeof line, p)) {
        std::istringstream s(line);
        std::string kind;
        long n = 0;
        if (s >> kind >> n)
            out[kind] = n;
    }
    exitCode = pclose(p);
    return out;
}

} // namespace

TEST(DwgToDxf, IndependentReaderSeesTheSameEntities) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    if (!std::filesystem::exists(kPython) ||
        std::system((std::string(kPython) + " -c 'import ezdxf' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "ezdxf not installed";
    const std::filesystem::path dir =
        std::filesystem::path(QUILLON_BINARY_DIR) / "tests" / "dwg_to_dxf";
    std::filesystem::create_directories(dir);
    for (const char* v : {"r14", "2000", "2007", "2018"}) {
        SCOPED_TRACE(v);
        cad::Drawing d;
        cad::dwg::ReadReport report;
        ASSERT_TRUE(cad::dwg::ReadDwg(CorpusDir() + "/dwg/example_" + v + ".dwg", d, report).ok);
        const std::string out = (dir / (std::string("example_") + v + ".dxf")).string();
        cad::Status st = cad::WriteDxf(d, out, cad::DxfWriteOptions{});
        ASSERT_TRUE(st.ok) << st.message;
        int rc = 0;
        std::map<std::string, long> got = EzdxfCounts(out, rc);
        ASSERT_EQ(rc, 0) << "ezdxf could not read " << out;
        EXPECT_EQ(got["AUDIT-ERRORS"], 0);
        EXPECT_EQ(got["AUDIT-FIXES"], 0); // no dangling handle, orphaned layout, missing style
        // Kinds the model holds in full must all arrive.
        std::map<std::string, long> expected;
        for (const auto& [kind, n] : cad::CountEntities(d))
            expected[kind] = long(n);
        for (const char* kind :
             {"LINE",  "ARC",   "CIRCLE", "ELLIPSE",   "LWPOLYLINE", "POLYLINE", "SPLINE",
              "TEXT",  "MTEXT", "INSERT", "DIMENSION", "HATCH",      "SOLID",    "3DFACE",
              "MLINE", "RAY",   "XLINE",  "POINT",     "ATTDEF",     "WIPEOUT"})
            EXPECT_EQ(got[kind], expected[kind]) << kind;
    }
}

// R13 and R14 drawings written in their own version: R13 keeps dictionary
// names upper-case with the given names aside; readers look up the plot
// style "Normal" by its given name.
TEST(DwgToDxf, OldDrawingsOpenCleanlyInTheirOwnVersion) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    if (!std::filesystem::exists(kPython) ||
        std::system((std::string(kPython) + " -c 'import ezdxf' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "ezdxf not installed";
    const std::filesystem::path dir =
        std::filesystem::path(QUILLON_BINARY_DIR) / "tests" / "dwg_to_dxf";
    std::filesystem::create_directories(dir);
    for (const char* v : {"r13", "r14"}) {
        SCOPED_TRACE(v);
        cad::Drawing d;
        cad::dwg::ReadReport report;
        ASSERT_TRUE(cad::dwg::ReadDwg(CorpusDir() + "/dwg/example_" + v + ".dwg", d, report).ok);
        const std::string out = (dir / (std::string("own_") + v + ".dxf")).string();
        cad::Status st = cad::WriteDxf(d, out, cad::DxfWriteOptions{d.version});
        ASSERT_TRUE(st.ok) << st.message;
        int rc = 0;
        std::map<std::string, long> got = EzdxfCounts(out, rc);
        ASSERT_EQ(rc, 0) << "ezdxf could not read " << out;
        EXPECT_EQ(got["AUDIT-ERRORS"], 0);
        EXPECT_EQ(got["AUDIT-FIXES"], 0);
        EXPECT_GT(got["LINE"], 0);
    }
}
