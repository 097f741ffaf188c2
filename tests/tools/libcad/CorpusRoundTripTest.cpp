// Every corpus drawing written in every version, each output judged by an
// independent reader (ezdxf): it loads, its audit is clean, entity counts per
// type and the model-space extents match the source, except for what the
// target version cannot hold (listed below).
#include "Explosions.h"
#include "TestSupport.h"
#include <cad/Cad.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using cadtest::EzdxfFile;

const cad::Version kAllVersions[] = {
    cad::Version::AC1009, cad::Version::AC1012, cad::Version::AC1014, cad::Version::AC1015, cad::Version::AC1018,
    cad::Version::AC1021, cad::Version::AC1024, cad::Version::AC1027, cad::Version::AC1032};

// Kinds that stay themselves in R12; every other kind is converted or dropped there.
const std::set<std::string> kR12Kinds = {"LINE", "POINT", "CIRCLE", "ARC", "TEXT", "SHAPE", "INSERT",
                                         "ATTDEF", "DIMENSION", "POLYLINE", "SOLID", "TRACE", "3DFACE"};
// R13 has no LWPOLYLINE, HATCH, IMAGE or WIPEOUT: they become POLYLINEs of the same extents.
const std::set<std::string> kNotInR13 = {"LWPOLYLINE", "HATCH", "IMAGE", "WIPEOUT"};
// What the conversions produce (their counts grow); in R12 the lines of a
// multi-line MTEXT are an anonymous block, inserted in its place.
bool StandIn(cad::Version v, const std::string& kind)
{
    return kind == "POLYLINE" || kind == "TEXT" || (v == cad::Version::AC1009 && kind == "INSERT");
}

// Kinds kept as groups that the version takes apart into what they draw
// (multileaders, tables, arc dimensions before 2000).
bool TakenApart(cad::Version v, const std::string& kind)
{
    cad::Entity e;
    e.data = cad::UnknownEntity{kind, {}};
    return cad::IsTakenApart(e, v);
}

// What their parts are made of: leader lines, arrowheads, text, block references; the
// edges of solids and what proxy graphics draw.
bool PartOfTakenApart(const std::string& kind)
{
    static const std::set<std::string> parts = {"POLYLINE", "SOLID", "MTEXT", "TEXT", "INSERT", "LINE",
                                                "CIRCLE", "ARC", "3DFACE"};
    return parts.count(kind) != 0;
}

bool Converted(cad::Version v, const std::string& kind)
{
    if (TakenApart(v, kind)) return true;
    if (v == cad::Version::AC1009) return !kR12Kinds.count(kind) || StandIn(v, kind);
    if (v == cad::Version::AC1012) return kNotInR13.count(kind) || StandIn(v, kind);
    return false;
}

// ezdxf 0.18 reports this fix for every POLYLINE inside a block of any R12
// file, including files it wrote itself; it says nothing about the file.
bool IsKnownR12Quirk(const std::string& msg) { return msg.find("Deleted SEQEND") != std::string::npos; }

// ezdxf skips the 3DLINE records of R10 drawings; we read each as the LINE it is.
long ThreeDLines(const std::string& path)
{
    long n = 0;
    std::string text = cadtest::ReadFile(path), line, previous;
    for (std::size_t i = 0, j; i < text.size(); i = j + 1) {
        j = text.find('\n', i);
        if (j == std::string::npos) j = text.size();
        line = text.substr(i, j - i);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        n += line == "3DLINE" && previous.find_first_not_of(' ') != std::string::npos &&
             previous.substr(previous.find_first_not_of(' ')) == "0";
        previous = line;
    }
    return n;
}

struct Output {
    std::string source, path;
    cad::Version version;
    bool binary;
};

class CorpusRoundTrip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_files = cadtest::CorpusDxfFiles();
        if (s_files.empty()) return;
        s_dir = new cadtest::TempDir();
        for (const std::string& src : s_files) {
            cad::Drawing d;
            cad::Status rs = cad::ReadDxf(src, d);
            s_readErrors[src] = rs.ok ? "" : rs.message;
            if (!rs) continue;
            std::string base = src.substr(src.find_last_of('/') + 1);
            for (cad::Version v : kAllVersions) {
                // Binary output for a few versions; ASCII everywhere.
                for (bool binary : {false, true}) {
                    if (binary && v != cad::Version::AC1009 && v != cad::Version::AC1015 && v != cad::Version::AC1032)
                        continue;
                    Output o{src, *s_dir / (base + "." + std::string(cad::VersionName(v)) + (binary ? ".bin" : "") + ".dxf"), v, binary};
                    cad::Status ws = cad::WriteDxf(d, o.path, {v, binary});
                    s_writeErrors[o.path] = ws.ok ? "" : ws.message;
                    s_outputs.push_back(o);
                }
            }
        }
    }
    // One ezdxf run for all files, only in the tests that need it (it takes seconds).
    static bool Ezdxf()
    {
        if (s_ezdxfRan) return s_haveEzdxf;
        s_ezdxfRan = true;
        std::vector<std::string> check = s_files;
        for (const Output& o : s_outputs)
            if (s_writeErrors[o.path].empty()) check.push_back(o.path);
        s_haveEzdxf = cadtest::EzdxfCheck(check, s_ez, s_why);
        return s_haveEzdxf;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        if (s_files.empty()) GTEST_SKIP() << "corpus folder absent: " << QUILLON_CORPUS_DIR;
    }

    static inline std::vector<std::string> s_files;
    static inline std::vector<Output> s_outputs;
    static inline std::map<std::string, std::string> s_readErrors, s_writeErrors;
    static inline std::map<std::string, EzdxfFile> s_ez;
    static inline bool s_haveEzdxf = false, s_ezdxfRan = false;
    static inline std::string s_why;
    static inline cadtest::TempDir* s_dir = nullptr;
};

TEST_F(CorpusRoundTrip, EveryFileReadsAndEveryVersionIsWritten)
{
    for (const auto& [src, err] : s_readErrors) EXPECT_EQ(err, "") << src;
    for (const auto& [out, err] : s_writeErrors) EXPECT_EQ(err, "") << out;
    EXPECT_EQ(s_outputs.size(), s_files.size() * (std::size(kAllVersions) + 3));
}

TEST_F(CorpusRoundTrip, EzdxfSeesWhatWeReadAndWrote)
{
    if (!Ezdxf()) GTEST_SKIP() << s_why;
    // Our reader finds the same model space as the independent one...
    for (const std::string& src : s_files) {
        SCOPED_TRACE(src);
        cad::Drawing d;
        ASSERT_TRUE(cad::ReadDxf(src, d));
        std::map<std::string, long> ours;
        for (const cad::Entity& e : d.ModelSpace().entities) ++ours[e.DxfName()];
        if (long n = ThreeDLines(src)) ours["LINE"] -= n;
        const EzdxfFile& ez = s_ez[src];
        ASSERT_TRUE(ez.ok) << ez.reason;
        EXPECT_EQ(ours, ez.counts);
    }
    // ...and every output opens with a clean audit and matches its source.
    for (const Output& o : s_outputs) {
        SCOPED_TRACE(o.path);
        const EzdxfFile& src = s_ez[o.source];
        const EzdxfFile& out = s_ez[o.path];
        ASSERT_TRUE(out.ok) << out.reason;
        EXPECT_EQ(out.errors, 0);
        for (const std::string& m : out.messages)
            if (!(o.version == cad::Version::AC1009 && IsKnownR12Quirk(m))) ADD_FAILURE() << "audit: " << m;
        // ezdxf reads R13/R14 as 2000; every other version must come back as written.
        if (o.version > cad::Version::AC1014) {
            EXPECT_EQ(out.version, cad::VersionName(o.version));
        }

        bool anyConverted = false, takenApart = false;
        std::set<std::string> kinds;
        for (const auto& [k, n] : src.counts) {
            kinds.insert(k);
            takenApart |= TakenApart(o.version, k);
        }
        for (const auto& [k, n] : out.counts) kinds.insert(k);
        for (const std::string& k : kinds) {
            long a = src.counts.count(k) ? src.counts.at(k) : 0;
            if (k == "LINE") a += ThreeDLines(o.source);
            long b = out.counts.count(k) ? out.counts.at(k) : 0;
            if (takenApart && PartOfTakenApart(k) && !Converted(o.version, k)) {
                anyConverted |= a != b;
                EXPECT_GE(b, a) << k;
                continue;
            }
            if (Converted(o.version, k)) {
                anyConverted |= a != b;
                if (StandIn(o.version, k)) EXPECT_GE(b, a) << k;
                else EXPECT_LE(b, a) << k; // converted kinds never multiply
                continue;
            }
            EXPECT_EQ(a, b) << "count of " << k;
        }
        // R12's approximations and left-out kinds move the extents; R13's stand-ins
        // (POLYLINEs for LWPOLYLINE, HATCH boundaries, picture frames) keep them.
        if (anyConverted && o.version == cad::Version::AC1009) continue;
        // Without the 3DLINEs ezdxf skipped, the source's extents are not the drawing's.
        if (ThreeDLines(o.source)) continue;
        ASSERT_EQ(src.hasExtents, out.hasExtents);
        for (int i = 0; i < 6 && src.hasExtents; ++i) {
            double scale = std::max({1.0, std::fabs(src.ext[i]), std::fabs(out.ext[i])});
            EXPECT_LE(std::fabs(src.ext[i] - out.ext[i]) / scale, 1e-9) << "extents coordinate " << i;
        }
    }
}

// Writing what was read must not lose entities in any version that holds them.
TEST_F(CorpusRoundTrip, OwnReaderReadsEveryOutputBack)
{
    for (const Output& o : s_outputs) {
        SCOPED_TRACE(o.path);
        cad::Drawing back;
        cad::Status s = cad::ReadDxf(o.path, back);
        ASSERT_TRUE(s) << s.message;
        EXPECT_EQ(back.version, o.version);
        if (o.version < cad::Version::AC1014) continue;
        cad::Drawing src;
        ASSERT_TRUE(cad::ReadDxf(o.source, src));
        const auto wantList = cad::CountEntities(src), gotList = cad::CountEntities(back);
        EXPECT_EQ(back.blocks.size(), src.blocks.size());
        std::map<std::string, std::size_t> want(wantList.begin(), wantList.end()), got(gotList.begin(), gotList.end());
        bool takenApart = false;
        for (const auto& [k, n] : want) takenApart |= TakenApart(o.version, k);
        if (!takenApart) {
            EXPECT_EQ(gotList, wantList);
            continue;
        }
        // What was taken apart is there as its parts; nothing else is lost.
        for (const auto& [k, n] : want) {
            if (TakenApart(o.version, k)) EXPECT_EQ(got.count(k), 0u) << k;
            else EXPECT_GE(got[k], n) << k;
        }
    }
}

} // namespace
