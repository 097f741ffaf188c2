// Kinds the DWG writer encodes from the DXF groups the model holds for them: corpus DXF
// drawings written as DWG and converted back by the independent dwg2dxf give the kind's
// own groups with the source's values; our reader frames every such object soundly; a
// target older than the kind names it left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CorpusFiles.h"
#include "IndependentReaders.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "WrittenDwg.h"
#include "SameValue.h"

namespace fs = std::filesystem;

namespace {

struct GroupKind {
    const char* name;
    const char* subclass; // the groups compared
    cad::Version since;   // the first version the writer stores it in
    std::set<int> notStored;
    std::set<int> from2010; // fields files before 2010 do not store
};
const GroupKind kKinds[] = {
    // 298 is no field of the file (dwg2dxf gives 0 for the writing program's files too).
    {"MLEADERSTYLE", "AcDbMLeaderStyle", cad::Version::AC1015, {298}, {179, 271, 272, 273}},
};

using Groups = std::vector<std::pair<int, std::string>>;

// Every object or entity of kind `name` in an ASCII DXF text, by handle: its groups after
// the 100 marker `subclass`, up to the next marker.
std::map<std::string, Groups> ObjectsOf(const std::string& text, const GroupKind& k) {
    std::map<std::string, Groups> out;
    std::istringstream in(text);
    std::string code, value, handle;
    bool inKind = false, inSub = false;
    Groups g;
    auto flush = [&] {
        if (inKind && !handle.empty())
            out[handle] = g;
        g.clear();
        handle.clear();
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int c = std::atoi(code.c_str());
        if (c == 0) {
            flush();
            inKind = value == k.name;
            inSub = false;
            continue;
        }
        if (!inKind)
            continue;
        if (c == 5 && handle.empty())
            handle = value;
        else if (c == 100)
            inSub = value == k.subclass;
        else if (inSub && !(c >= 330 && c <= 369) && !k.notStored.count(c))
            g.emplace_back(c, value.substr(value.find_first_not_of(' ') == std::string::npos
                                               ? 0
                                               : value.find_first_not_of(' ')));
    }
    flush();
    // Readers write some groups in another order than the writing program (271 273 272).
    for (auto& [h, groups] : out)
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::string Text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(DwgGroupKinds, CorpusObjectsComeBackThroughTheIndependentReader) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus not found";
    const bool dwg2dxf = HaveDwg2Dxf();
    if (!dwg2dxf)
        std::printf("dwg2dxf not present: only our reader checks the written objects\n");
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_group_kinds";
    fs::create_directories(dir);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(CorpusDir() + "/dxf")) {
        const std::string text = Text(entry.path().string());
        if (text.rfind("AutoCAD Binary DXF", 0) == 0)
            continue; // the groups are read from the text
        cad::Drawing d;
        if (!cad::ReadDrawingFile(entry.path().string(), d).ok)
            continue;
        for (const GroupKind& k : kKinds) {
            const auto source = ObjectsOf(text, k);
            if (source.empty())
                continue;
            for (cad::Version v : {cad::Version::AC1018, cad::Version::AC1024, cad::Version::AC1027,
                                   cad::Version::AC1032}) {
                const std::string label = entry.path().stem().string() + " " + k.name + " as " +
                                          std::string(cad::VersionName(v));
                SCOPED_TRACE(label);
                WrittenDwg out;
                ASSERT_TRUE(WriteAndReadBack(d, v, out));
                auto& [bytes, note, back, report] = out;
                const std::string kind = std::string("objects ") + k.name;
                // Before 2010 a style goes in the form its ACAD_MLEADERVER data announces: a
                // drawing without that application cannot announce it.
                if (v < k.since || (v < cad::Version::AC1024 && !k.from2010.empty() &&
                                    text.find("ACAD_MLEADERVER") == std::string::npos)) {
                    EXPECT_EQ(note.leftOut[kind], source.size());
                    continue;
                }
                EXPECT_EQ(note.written[kind], source.size());
                EXPECT_EQ(note.leftOut.count(kind), 0u);
                if (!dwg2dxf)
                    continue;
                const std::string dwg = (dir / (label + ".dwg")).string();
                std::ofstream(dwg, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()),
                           std::streamsize(bytes.size()));
                EXPECT_EQ(DwgreadFaults(dwg, v), "");
                const std::string dxf = (dir / (label + ".dxf")).string();
                Dwg2Dxf(dwg, dxf);
                const auto theirs = ObjectsOf(Text(dxf), k);
                for (const auto& [handle, want] : source) {
                    SCOPED_TRACE("handle " + handle);
                    auto it = theirs.find(handle);
                    ASSERT_NE(it, theirs.end());
                    // Every group of the source, with its value; the file stores fields a
                    // source of an older version does not give (179, 271 ... of 2010).
                    Groups got = it->second;
                    for (const auto& [code, value] : want) {
                        if (v < cad::Version::AC1024 && k.from2010.count(code))
                            continue;
                        auto at = std::find_if(got.begin(), got.end(),
                                               [&](const auto& g) { return g.first == code; });
                        if (at == got.end()) {
                            ADD_FAILURE() << code << " " << value << " not read back";
                            continue;
                        }
                        EXPECT_TRUE(SameValue(value, at->second))
                            << code << ": " << value << " became " << at->second;
                        got.erase(at);
                    }
                    ++compared;
                }
            }
        }
    }
    if (dwg2dxf)
        EXPECT_GT(compared, 0);
}

} // namespace
