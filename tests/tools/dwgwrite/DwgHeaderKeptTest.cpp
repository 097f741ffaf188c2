// Header variables of a DWG source: the reader hands every variable it decodes to the
// model, and the drawing re-written in its own version carries the same values back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "CorpusFiles.h"
#include "HeaderVarsWriter.h"
#include "WriterTypes.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/WriteDwg.h"

namespace fs = std::filesystem;

namespace {

cad::dwg::Version FileVersionOf(cad::Version v) {
    const cad::dwg::FileVersion* f = cad::dwg::FindFileVersion(v);
    return f ? f->file : cad::dwg::Version::Unknown;
}

// Variables a save changes by itself: its time, the time spent editing, the next handle.
const std::set<std::string> kSaveTime = {"$TDUPDATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER",
                                         "$HANDSEED"};

bool SameValue(const cad::Tag& a, const cad::Tag& b) {
    if (a.code != b.code)
        return false;
    if (a.value == b.value)
        return true;
    const double x = a.AsDouble(), y = b.AsDouble();
    return std::abs(x - y) <= 1e-12 * std::max(1.0, std::abs(x));
}

TEST(DwgHeaderKept, CorpusHeadersComeBackFromTheirOwnVersion) {
    std::vector<std::string> files = CorpusDwgFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / "dwg_header_kept";
    fs::create_directories(dir);
    int checked = 0;
    for (const std::string& path : files) {
        cad::Drawing src;
        if (!cad::ReadDrawingFile(path, src).ok || !cad::dwg::CanWriteDwg(src.version))
            continue;
        SCOPED_TRACE(path);
        const cad::dwg::Version v = FileVersionOf(src.version);
        // Every named variable the version stores reaches the model (handles only when
        // they name a record).
        for (const cad::dwg::HeaderVarDef& def : cad::dwg::HeaderVarTable()) {
            if (!*def.name || v < def.since || v > def.until || def.code == cad::dwg::HvCode::H ||
                def.code == cad::dwg::HvCode::PsnHandle || cad::dwg::HeaderDxfCode(def) == 0)
                continue;
            EXPECT_NE(src.FindHeader(std::string("$") + def.name), nullptr) << "$" << def.name;
        }
        std::vector<uint8_t> bytes;
        cad::dwg::WriteNote note;
        ASSERT_TRUE(cad::dwg::WriteDwgBuffer(src, src.version, bytes, note).ok);
        const std::string out = (dir / fs::path(path).filename()).string();
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        cad::Drawing back;
        ASSERT_TRUE(cad::ReadDrawingFile(out, back).ok);
        std::set<cad::Handle> objects;
        for (const cad::Object& o : src.objects)
            objects.insert(o.handle);
        for (const cad::StoredDwgObject& o : src.storedDwg)
            objects.insert(o.handle); // carried on as stored
        for (const cad::HeaderVar& h : src.header) {
            if (kSaveTime.count(h.name))
                continue;
            // A pointer to an object the model does not hold, decoded or as stored, cannot
            // be written: nothing would be there.
            const int code = h.values.empty() ? 0 : h.values.front().code;
            if (((code >= 340 && code <= 349) || code == 390) &&
                !objects.count(cad::ParseHandle(h.values.front().value)))
                continue;
            const cad::HeaderVar* b = back.FindHeader(h.name);
            if (!b) {
                ADD_FAILURE() << h.name << " lost";
                continue;
            }
            EXPECT_EQ(b->values.size(), h.values.size()) << h.name;
            for (size_t i = 0; i < std::min(h.values.size(), b->values.size()); ++i)
                EXPECT_TRUE(SameValue(h.values[i], b->values[i]))
                    << h.name << " " << h.values[i].value << " became " << b->values[i].value;
        }
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

} // namespace
