// Every corpus drawing our readers read, written as DWG in every version the writer has:
// read back by our reader entity for entity as the same drawing written as DXF of that
// version reads, and accepted by the independent readers with the same entities.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "CorpusFiles.h"
#include "IndependentReaders.h"
#include "cad/DxfReader.h"
#include "cad/DxfWriter.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"
#include "src/Explosions.h"

namespace fs = std::filesystem;

namespace {

const cad::Version kTargets[] = {cad::Version::AC1009, cad::Version::AC1012, cad::Version::AC1014,
                                 cad::Version::AC1015, cad::Version::AC1018, cad::Version::AC1021,
                                 cad::Version::AC1024, cad::Version::AC1027, cad::Version::AC1032};

struct Source {
    std::string path;
    cad::Drawing drawing;
};

// The corpus drawings our readers read (DXF of every version, DWG R13 on).
const std::vector<Source>& Sources() {
    static const std::vector<Source> sources = [] {
        std::vector<Source> out;
        if (CorpusDir().empty())
            return out;
        std::vector<std::string> paths;
        for (const char* sub : {"/dxf", "/dwg"})
            for (const auto& e : fs::directory_iterator(CorpusDir() + sub))
                if (e.is_regular_file())
                    paths.push_back(e.path().string());
        std::sort(paths.begin(), paths.end());
        for (const std::string& p : paths) {
            Source s{p, {}};
            if (cad::ReadDrawingFile(p, s.drawing).ok)
                out.push_back(std::move(s));
        }
        return out;
    }();
    return sources;
}

std::string WorkDir(const char* name) {
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tests" / name;
    fs::create_directories(dir);
    return dir.string();
}

std::string Label(const std::string& path, cad::Version v) {
    return fs::path(path).filename().string() + " as " + std::string(cad::VersionName(v));
}

std::string Save(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The groups of one section of a DXF text, as (code, value) pairs.
std::vector<std::pair<int, std::string>> SectionGroups(const std::string& dxf,
                                                       const std::string& name) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(dxf);
    std::string code, value;
    bool inside = false, named = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        int c = std::atoi(code.c_str());
        if (c == 0 && value == "SECTION") {
            named = true;
            continue;
        }
        if (named) {
            inside = c == 2 && value == name;
            named = false;
            continue;
        }
        if (inside && c == 0 && value == "ENDSEC")
            break;
        if (inside)
            out.emplace_back(c, value);
    }
    return out;
}

// Text as Unicode: \U+XXXX escapes and code-page bytes (taken as Latin-1) become UTF-8, so a
// character stored either way compares equal.
std::string Unicode(const std::string& s) {
    auto put = [](std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    };
    // Length of the UTF-8 sequence at i, 0 when the bytes are not one.
    auto sequence = [&s](std::size_t i) -> std::size_t {
        unsigned char c = s[i];
        std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > s.size())
            return 0;
        for (std::size_t k = 1; k < n; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return 0;
        return n;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        if (c == '\\' && i + 7 <= s.size() && s.compare(i, 3, "\\U+") == 0) {
            put(out, unsigned(std::strtoul(s.substr(i + 3, 4).c_str(), nullptr, 16)));
            i += 6;
        } else if (std::size_t n = c >= 0x80 ? sequence(i) : 1; n > 0) {
            out += s.substr(i, n);
            i += n - 1;
        } else {
            put(out, c); // a code-page byte
        }
    }
    return out;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper((unsigned char)c));
    return s;
}

// Values equal as the format means them: numbers within 1e-9 relative, table names
// without regard to case, text by its characters.
bool SameValue(int code, const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    if (code <= 9 || code == 1000 || code == 1001) {
        bool name = code == 2 || code == 3 || code == 6 || code == 7 || code == 8;
        return name ? Upper(Unicode(a)) == Upper(Unicode(b)) : Unicode(a) == Unicode(b);
    }
    char* ea = nullptr;
    char* eb = nullptr;
    double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    if (ea == a.c_str() || eb == b.c_str() || *ea || *eb)
        return false;
    return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
}

using Groups = std::vector<std::pair<int, std::string>>;

struct DxfEntity {
    std::string kind;
    Groups groups;
};

// The entities (and BLOCK/ENDBLK) of the BLOCKS and ENTITIES sections.
std::vector<DxfEntity> Entities(const std::string& dxf) {
    std::vector<DxfEntity> out;
    for (const char* section : {"BLOCKS", "ENTITIES"})
        for (const auto& g : SectionGroups(dxf, section)) {
            if (g.first == 0)
                out.push_back({g.second, {}});
            else if (!out.empty())
                out.back().groups.push_back(g);
        }
    return out;
}

// The handles of the objects and records a DXF text defines (5 and 105 groups), with their
// kind.
std::map<std::string, std::string> DefinedHandles(const std::string& dxf) {
    std::map<std::string, std::string> out;
    std::istringstream in(dxf);
    std::string code, value, kind;
    while (std::getline(in, code) && std::getline(in, value)) {
        int c = std::atoi(code.c_str());
        if (c == 0)
            kind = value;
        if (c == 5 || c == 105)
            out[Upper(value)] = kind;
    }
    return out;
}

// The handles a reference may point at: those of the objects the DWG holds.
std::set<std::string> Targets(const std::string& dxf) {
    std::set<std::string> out;
    for (const auto& [h, kind] : DefinedHandles(dxf))
        out.insert(h);
    return out;
}

// What the two sides may tell differently without anything being lost:
// - references to objects the DWG does not hold (the DXF path keeps a dangling handle and
//   references to what the note names as left out; the DWG writer leaves them out);
// - a viewport's id and status (68, 69), which DWG does not store, and up to R14 its view
//   data, which DXF carries as extended data and DWG as fields;
// - a block's "referenced" flag (64 of group 70), which DWG does not store, nor before 2013
//   a spline's flags beyond closed, periodic and rational (which its knots and weights give);
// - extended-data Y and Z groups that follow no X group of their point (DWG stores points
//   whole).
constexpr int kEmbedded = 100000;

Groups Comparable(const DxfEntity& e, const std::set<std::string>& handles, cad::Version v) {
    Groups out;
    int previous = 0;
    bool viewData = false, reactors = false, embedded = false, common = false;
    for (auto g : e.groups) {
        int c = g.first;
        // Proxy graphics (the common part's 92/160 and 310) are not written: left out here so
        // that a kind's own 92 (a MESH's vertex count) is compared with its own.
        if (c == 100)
            common = g.second == "AcDbEntity";
        if (common && (c == 92 || c == 160 || c == 310))
            continue;
        // The embedded object of a 2018 MTEXT repeats codes of its own: compared apart
        // (kEmbedded on), and not at all where the version has no place for it.
        if (e.kind == "MTEXT" && (c == 101 || c == 1001))
            embedded = c == 101;
        if (embedded) {
            if (v >= cad::Version::AC1032)
                out.emplace_back(kEmbedded + c, g.second);
            continue;
        }
        if (c == 102) {
            reactors = g.second == "{ACAD_REACTORS";
            if (!reactors && g.second == "}" && !out.empty() &&
                out.back().second == "{ACAD_REACTORS") {
                out.pop_back(); // none of its reactors is there
                continue;
            }
        }
        if (reactors && c == 330 && !handles.count(Upper(g.second)))
            continue;
        bool pointer = (c >= 330 && c <= 369) || (c >= 390 && c <= 399);
        bool strayXdataCoordinate = (c >= 1020 && c <= 1023 && previous != c - 10) ||
                                    (c >= 1030 && c <= 1033 && previous != c - 10);
        previous = c;
        if (e.kind == "VIEWPORT" && (c == 68 || c == 69)) {
            viewData = v <= cad::Version::AC1014;
            continue;
        }
        if (viewData || (pointer && c != 330 && !handles.count(Upper(g.second))) ||
            strayXdataCoordinate)
            continue;
        if (e.kind == "BLOCK" && c == 70)
            g.second = std::to_string(std::atoi(g.second.c_str()) & ~64);
        if (e.kind == "SPLINE" && c == 70 && v < cad::Version::AC1027)
            g.second = std::to_string(std::atoi(g.second.c_str()) & 7);
        out.push_back(g);
    }
    return out;
}

// A value a DWG always stores and a DXF may leave out: zeros, ones, empty text.
bool DefaultLike(const std::string& v) {
    // A modeler body without a revision id may carry the id of zeros.
    return v.empty() || SameValue(10, v, "0") || SameValue(10, v, "1") ||
           v == "{00000000-0000-0000-0000-000000000000}";
}

// A listed code stands for its point: 11 for 21 and 31 as well.
bool SameField(int listed, int code) {
    return code == listed ||
           (listed >= 10 && listed < 20 && (code == listed + 10 || code == listed + 20));
}

// Groups one side may have without the other, each with the reason no DWG of that
// version brings it back.
struct OneSided {
    const char* kind; // "" any
    std::vector<int> codes;
    cad::Version upTo;     // versions up to this one
    bool readBackOnly;     // only the DWG side may have it (fields DWG always stores)
    const char* note = ""; // only when the note names this part as left out
};
const OneSided kOneSided[] = {
    // R11 keeps no extended data of a model space entity (the note names it).
    {"", {1000, 1001, 1002, 1003, 1004, 1005, 1010, 1011, 1012, 1013, 1020, 1021, 1022, 1023, 1030,
          1031, 1032, 1033, 1040, 1041, 1042, 1070, 1071},
     cad::Version::AC1009, false, "extended data"},
    // Nor the field length of attributes (the note names it).
    {"ATTDEF", {73}, cad::Version::AC1009, false, "field length of ATTDEF"},
    {"ATTRIB", {73}, cad::Version::AC1009, false, "field length of ATTRIB"},
    // DWG stores every viewport field; a DXF source may give few of them.
    {"VIEWPORT", {}, cad::Version::AC1032, true},
    // 2007 viewport fields (grid, ambient light, shadow, visual style) in older versions.
    {"VIEWPORT", {61, 141, 142, 170, 281, 282, 292, 348, 421, 431}, cad::Version::AC1018, false},
    // The ambient light colour is not given by our reader.
    {"VIEWPORT", {63}, cad::Version::AC1032, false},
    // R13 and R14 store no dimension measurement, MTEXT line spacing or background.
    {"DIMENSION", {42}, cad::Version::AC1014, false},
    {"ARC_DIMENSION", {42}, cad::Version::AC1014, false},
    {"MTEXT", {44, 45, 63, 73, 90, 421, 441}, cad::Version::AC1014, false},
    // R13 stores no leader offset to its block.
    {"LEADER", {213, 223, 233}, cad::Version::AC1012, false},
    // Parts the note names as left out.
    {"MTEXT", {45, 63, 90, 421, 441}, cad::Version::AC1032, false, "MTEXT background fill"},
    {"MTEXT", {45}, cad::Version::AC1032, false, "MTEXT background scale"},
    {"", {430}, cad::Version::AC1032, false, "colour-book name"},
    {"ATTRIB", {}, cad::Version::AC1032, false, "multi-line attribute"},
    {"ATTDEF", {}, cad::Version::AC1032, false, "multi-line attribute"},
    // The multileader fields one version stores and another has not: its format (270),
    // text attachments (271 272 273), 2013's flag (295), the arrowheads before 2010 (94 345).
    {"MULTILEADER", {270, 271, 272, 273, 295, 94, 345}, cad::Version::AC1032, false},
    // A LIGHT's colour is one word (its second 90) in a DXF before 2007, index and true colour
    // (63, 421) after: raw groups keep the form of the version read (the light test compares
    // the colour itself).
    {"LIGHT", {63, 421, 90}, cad::Version::AC1032, false},
    // Proxy graphics are not written.
    {"", {92, 160, 310}, cad::Version::AC1032, false},
    // The ambient light colour is not given by our reader.
    {"VIEWPORT", {421}, cad::Version::AC1032, false},
};

// Differences a DWG round trip cannot avoid, each with why; told on stdout when met.
// Anything else fails.
struct KnownFault {
    const char* kind;
    std::vector<int> codes;
    const char* what;
    cad::Version upTo = cad::Version::AC1032; // versions up to this one
};
const KnownFault kKnownFaults[] = {
    // The format has no hook-line field (only its direction); readers derive it from the
    // annotation and the last segment, ours gives 0.
    {"LEADER", {75}, "LEADER hook line flag: not stored, read back 0"},
    // From 2013 the file keeps only closed, fit-point method and knot parameter; the
    // planar and linear bits (and the DXF-only bits beside them) are derived by readers.
    {"SPLINE", {70}, "SPLINE flags beyond closed: not stored (2013 on)"},
    // A spline is stored by its control points or by its fit points, never both; with
    // control points that its fit points do not give, the control points stand (named).
    {"SPLINE", {11, 12, 13, 44, 74}, "SPLINE with control and fit points: fit data not stored"},
    // The source's raw groups carry its version's AcDb3dSolid marker and history link into
    // a DXF of an older version; before 2007 a DWG stores no history link.
    {"3DSOLID", {100, 350}, "3DSOLID history link of a 2007 source in older versions",
     cad::Version::AC1018},
    // A DXF lists the leader line properties that override, our reader all of them once one
    // does (their order is checked by the multileader test).
    {"MULTILEADER", {170, 92, 340, 171, 40, 341, 93},
     "MULTILEADER leader line properties: all of them where one overrides"},
    // A DWG keeps no order between an entity's reactors and its extension dictionary: ours
    // reads the reactors first, the corpus dimensions list them second (their reactor, the
    // DIMASSOC, is written since associative dimensions are).
    {"DIMENSION", {102, 330, 360}, "DIMENSION reactors before its extension dictionary"},
    {"ARC_DIMENSION", {102, 330, 360}, "ARC_DIMENSION reactors before its extension dictionary"},
    // A table's graphics size is 160 in a DXF of 2010 on, 92 before (as our reader gives it
    // of a file of that version); 92 is its column count too, which the table tests check.
    {"ACAD_TABLE", {92, 160}, "ACAD_TABLE graphics size as 92 before 2010, 160 from then"},
    // Before 2004 a colour is an index: a true colour of the groups becomes the nearest one.
    {"MULTILEADER", {90, 91, 92, 93}, "MULTILEADER true colours as their nearest index (2000)",
     cad::Version::AC1015},
};

bool KnownFaultAt(const std::string& kind, int code, cad::Version v) {
    for (const KnownFault& f : kKnownFaults)
        if (kind == f.kind && v <= f.upTo &&
            (f.codes.empty() || std::any_of(f.codes.begin(), f.codes.end(),
                                            [code](int l) { return SameField(l, code); }))) {
            static std::set<const KnownFault*> told;
            if (told.insert(&f).second)
                std::printf("allowed difference: %s\n", f.what);
            return true;
        }
    return false;
}

bool MayBeOneSided(const std::string& kind, int code, cad::Version v, bool readBack,
                   const cad::dwg::WriteNote& note) {
    auto noted = [&note](const char* part) {
        if (!*part)
            return true;
        for (const auto& [k, n] : note.leftOut)
            if (k.rfind(part, 0) == 0)
                return true;
        return false;
    };
    for (const OneSided& t : kOneSided)
        if ((!*t.kind || kind == t.kind) && v <= t.upTo && (readBack || !t.readBackOnly) &&
            noted(t.note) &&
            (t.codes.empty() || std::any_of(t.codes.begin(), t.codes.end(),
                                            [code](int l) { return SameField(l, code); })))
            return true;
    return false;
}

// The first difference between two entities: a group both have with other values, or a
// group only one has with a value that is not a default.
std::string EntityDifference(const std::string& kind, const Groups& want, const Groups& got,
                             cad::Version v, const cad::dwg::WriteNote& note) {
    std::map<int, std::vector<std::string>> a, b;
    for (const auto& [c, val] : want)
        a[c].push_back(val);
    for (const auto& [c, val] : got)
        b[c].push_back(val);
    std::set<int> codes;
    for (const auto& [c, val] : a)
        codes.insert(c);
    for (const auto& [c, val] : b)
        codes.insert(c);
    for (int c : codes) {
        const auto &x = a[c], &y = b[c];
        std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i)
            if (!SameValue(c, x[i], y[i]) &&
                !(DefaultLike(y[i]) && MayBeOneSided(kind, c, v, false, note)) &&
                !KnownFaultAt(kind, c, v))
                return "group " + std::to_string(c) + " '" + x[i] + "' vs '" + y[i] + "'";
        for (std::size_t i = n; i < std::max(x.size(), y.size()); ++i) {
            bool readBack = i >= x.size();
            const std::string& only = readBack ? y[i] : x[i];
            // A 2018 MTEXT always stores its embedded object; the source may not give it.
            if (readBack && c >= kEmbedded)
                continue;
            if (!DefaultLike(only) && !MayBeOneSided(kind, c, v, readBack, note) &&
                !KnownFaultAt(kind, c, v))
                return "group " + std::to_string(c) + " '" + only + "' only " +
                       (readBack ? "read back" : "written");
        }
    }
    return "";
}

// Whether the note names the kind as left out whole ("REGION", "REGION (modeler data)"),
// not a part of it ("MTEXT background fill").
bool Named(const std::map<std::string, std::size_t>& counts, const std::string& kind) {
    for (const auto& [k, n] : counts)
        if (k == kind || k.rfind(kind + " (", 0) == 0)
            return true;
    return false;
}

// The first difference between the blocks and entities of two DXF texts of version v:
// kinds, owners, geometry (1e-9 relative), properties, extended data. Entities of kinds the
// note names as left out or converted by the DWG writer are passed over.
std::string Differences(const std::string& wantDxf, const std::string& gotDxf, cad::Version v,
                        const cad::dwg::WriteNote& note) {
    const auto want = Entities(wantDxf), got = Entities(gotDxf);
    const auto targets = Targets(gotDxf);
    std::size_t j = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const DxfEntity& w = want[i];
        if (Named(note.leftOut, w.kind))
            continue;
        if (j >= got.size())
            return "read back ends before " + w.kind + " " + std::to_string(i);
        const DxfEntity& g = got[j++];
        if (w.kind != g.kind) {
            if (Named(note.converted, w.kind))
                continue; // encoded as another kind, as the note says
            return "entity " + std::to_string(i) + ": " + w.kind + " read back as " + g.kind;
        }
        // Encoded in another form of its kind, as the note says (a later DXF's table cells
        // in a 2000 file): compared by the kind's own tests.
        if (Named(note.converted, w.kind))
            continue;
        std::string d =
            EntityDifference(w.kind, Comparable(w, targets, v), Comparable(g, targets, v), v, note);
        if (!d.empty())
            return "entity " + std::to_string(i) + " " + w.kind + ": " + d;
    }
    if (j != got.size())
        return "read back has " + std::to_string(got.size() - j) + " more entities";
    return "";
}

bool HasPolyfaceMesh(const cad::Drawing& d) {
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            if (const auto* p = e.As<cad::Polyline>(); p && (p->flags & 64))
                return true;
    return false;
}

// An R11 file has no record for model and paper space (so no flags of theirs), and stores
// anonymous blocks by their prefix ("*D"): they read back named with their table index.
void AsAnR11FileHoldsIt(cad::Drawing& d) {
    std::map<std::string, std::string> renamed;
    size_t index = 0;
    for (cad::Block& b : d.blocks) {
        if (b.IsLayout()) {
            b.flags = 0;
            continue;
        }
        if (b.flags & 1) {
            std::string name = b.name;
            while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
                name.pop_back();
            renamed[b.name] = name + std::to_string(index);
            b.name = renamed[b.name];
        }
        ++index;
    }
    for (cad::Block& b : d.blocks)
        for (cad::Entity& e : b.entities) {
            std::string* ref = nullptr;
            if (auto* i = e.As<cad::Insert>())
                ref = &i->blockName;
            else if (auto* dim = e.As<cad::Dimension>())
                ref = &dim->blockName;
            if (ref && renamed.count(*ref))
                *ref = renamed[*ref];
        }
}

// The graphics sizes of a drawing's ACAD_PROXY_ENTITY entities (see DwgreadFaults).
std::set<std::string> ProxyGraphicsSizes(const cad::Drawing& d) {
    std::set<std::string> sizes;
    for (const auto& b : d.blocks)
        for (const auto& e : b.entities)
            if (const auto* u = e.As<cad::UnknownEntity>(); u && u->dxfName == "ACAD_PROXY_ENTITY")
                for (const auto& t : u->tags)
                    if (t.code == 92)
                        sizes.insert(t.value);
    return sizes;
}

} // namespace

TEST(DwgWriteCorpus, EveryVersionReadsBackAsWrittenAndDwgreadAcceptsIt) {
    if (Sources().empty())
        GTEST_SKIP() << "corpus folder not present";
    const std::string dir = WorkDir("dwg_write_corpus");
    const bool haveDwgread = Dwgread(Sources().front().path).available;
    if (!haveDwgread)
        std::printf("dwgread not present: only our reader checks the written files\n");
    for (const Source& s : Sources()) {
        for (cad::Version v : kTargets) {
            const std::string label = Label(s.path, v);
            SCOPED_TRACE(label);
            std::vector<uint8_t> bytes;
            cad::dwg::WriteNote note;
            cad::Status st = cad::dwg::WriteDwgBuffer(s.drawing, v, bytes, note);
            ASSERT_TRUE(st.ok) << st.message;
            cad::Drawing back;
            cad::dwg::ReadReport report;
            st = cad::dwg::ReadDwgBuffer(bytes.data(), bytes.size(), back, report);
            ASSERT_TRUE(st.ok) << st.message;
            EXPECT_EQ(report.version, cad::VersionName(v));
            EXPECT_EQ(report.damagedObjects, 0u);
            EXPECT_EQ(report.unreadableObjects, 0u);
            EXPECT_EQ(report.crcErrors, 0u);
            EXPECT_EQ(report.orphanEntities, 0u);
            EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
            // What was written: the drawing as the DXF writer prepares it for v, its proxies
            // taken apart first for R13/R14 as the DWG writer does.
            std::string dxf;
            cad::Drawing exploded;
            if (v < cad::Version::AC1015) {
                exploded = s.drawing;
                std::vector<std::string> converted, dropped;
                cad::ExplodeProxies(exploded, converted, dropped);
            }
            ASSERT_TRUE(
                cad::WriteDxfToString(v < cad::Version::AC1015 ? exploded : s.drawing, dxf, {v, false})
                    .ok);
            cad::Drawing want;
            ASSERT_TRUE(cad::ReadDxfBuffer(dxf.data(), dxf.size(), want).ok);
            if (v == cad::Version::AC1009)
                AsAnR11FileHoldsIt(want);
            std::string wantDxf, gotDxf;
            cad::WriteDxfToString(want, wantDxf, {v, false});
            cad::WriteDxfToString(back, gotDxf, {v, false});
            std::string diff = Differences(wantDxf, gotDxf, v, note);
            EXPECT_EQ(diff, "") << "see " << dir << "/" << label << ".{want,got}.dxf";
            if (!diff.empty()) {
                std::ofstream(dir + "/" + label + ".want.dxf") << wantDxf;
                std::ofstream(dir + "/" + label + ".got.dxf") << gotDxf;
            }
            // dwgread misreads an R11 polyface mesh's face records (it finds them by a
            // flag after the point, then decodes them without it), and all that follows.
            if (haveDwgread && v == cad::Version::AC1009 && HasPolyfaceMesh(want)) {
                std::printf("%s: polyface mesh, dwgread not asked\n", label.c_str());
            } else if (haveDwgread) {
                const std::string file = Save(bytes, dir + "/" + label + ".dwg");
                EXPECT_EQ(DwgreadFaults(file, v, ProxyGraphicsSizes(s.drawing)), "");
            }
        }
    }
}

// Our entity counts of the layouts as the npm reader names and counts them: polylines by
// their form, attributes as entities of their own, and without the kinds it does not
// convert (meshes, arc dimensions, regions: it gives none of them for the corpus's own
// drawings either).
std::map<std::string, long> NpmView(const cad::Drawing& d) {
    std::map<std::string, long> out;
    for (const auto& b : d.blocks) {
        if (!b.IsLayout())
            continue;
        for (const auto& e : b.entities) {
            std::string kind = e.DxfName();
            // Kinds the npm reader does not list: LIGHT not in the corpus's own files either;
            // MESH and the underlays, which dwg2dxf counts above.
            static const std::set<std::string> unlisted = {
                "ARC_DIMENSION", "REGION",      "LIGHT",      "MESH",
                "PDFUNDERLAY",   "DWFUNDERLAY", "DGNUNDERLAY"};
            if (unlisted.count(kind))
                continue;
            if (const auto* p = std::get_if<cad::Polyline>(&e.data)) {
                if (p->flags & (16 | 64))
                    continue; // meshes
                kind = p->flags & 8 ? "POLYLINE3D" : "POLYLINE2D";
            }
            ++out[kind];
            if (const auto* ins = std::get_if<cad::Insert>(&e.data))
                out["ATTRIB"] += long(ins->attribs.size());
        }
    }
    for (auto it = out.begin(); it != out.end();)
        it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
}

// dwg2dxf of our DWG, opened by ezdxf, has the entities ezdxf finds in our DXF of the same
// drawing and version (and those our DWG carries on undecoded); the npm reader counts what our
// reader reads back.
TEST(DwgWriteCorpus, IndependentReadersCountTheEntitiesWeWrote) {
    if (Sources().empty())
        GTEST_SKIP() << "corpus folder not present";
    const std::string dir = WorkDir("dwg_write_readers");
    bool ran = false;
    // Drawings of every kind of source (old and new DXF, binary DXF, DWG 2000 and 2018);
    // the readers take seconds a file, so not the whole corpus.
    const std::set<std::string> picked = {"example_r14.dxf", "sample_AC1015_binary.dxf",
                                          "example_2018.dxf", "sample_2000.dwg",
                                          "example_2018.dwg"};
    for (const Source& s : Sources()) {
        if (!picked.count(fs::path(s.path).filename().string()))
            continue;
        for (cad::Version v : {cad::Version::AC1015, cad::Version::AC1021, cad::Version::AC1032}) {
            const std::string label = Label(s.path, v);
            SCOPED_TRACE(label);
            std::vector<uint8_t> bytes;
            cad::dwg::WriteNote note;
            ASSERT_TRUE(cad::dwg::WriteDwgBuffer(s.drawing, v, bytes, note).ok);
            const std::string dwg = Save(bytes, dir + "/" + label + ".dwg");
            cad::Drawing back;
            ASSERT_TRUE(cad::ReadDrawingFile(dwg, back).ok);
            const std::string ours = dir + "/" + label + ".ours.dxf";
            ASSERT_TRUE(cad::WriteDxf(back, ours, {v, false}).ok);

            ReaderCounts theirs = Dwg2DxfEzdxfCounts(dwg, dir);
            if (theirs.available) {
                ran = true;
                ReaderCounts mine = EzdxfCounts(ours);
                ASSERT_TRUE(mine.ok) << mine.why;
                EXPECT_TRUE(theirs.ok) << theirs.why;
                // Entities carried on as their source stored them are in our DWG, while our
                // DXF (of what our reader decodes) has nothing of them.
                for (const auto& [kind, n] : note.stored)
                    if (!kind.starts_with("objects "))
                        mine.counts[kind] += long(n);
                // dwg2dxf does not decode tables ("Unhandled Class entity ACAD_TABLE"), which
                // a 2000 file holds with their cells.
                mine.counts.erase("ACAD_TABLE");
                EXPECT_EQ(theirs.counts, mine.counts);
            }
            ReaderCounts npm = NpmCounts(dwg);
            if (npm.available) {
                ran = true;
                EXPECT_TRUE(npm.ok) << npm.why;
                EXPECT_EQ(npm.counts, NpmView(back));
            }
        }
    }
    if (!ran)
        GTEST_SKIP() << "dwg2dxf, ezdxf and the npm reader are all absent";
}

// A corpus DWG written again in its own version is no more than half as large again.
TEST(DwgWriteCorpus, ADrawingRewrittenInItsOwnVersionKeepsItsSize) {
    if (Sources().empty())
        GTEST_SKIP() << "corpus folder not present";
    int checked = 0;
    for (const Source& s : Sources()) {
        if (fs::path(s.path).extension() != ".dwg" || !cad::dwg::CanWriteDwg(s.drawing.version))
            continue;
        SCOPED_TRACE(s.path);
        std::vector<uint8_t> bytes;
        cad::dwg::WriteNote note;
        ASSERT_TRUE(cad::dwg::WriteDwgBuffer(s.drawing, s.drawing.version, bytes, note).ok);
        const auto original = fs::file_size(s.path);
        EXPECT_LE(double(bytes.size()), 1.5 * double(original))
            << bytes.size() << " bytes written, " << original << " in the original";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Copies of a DXF text with one group (two lines) taken out at `n` places, one copy each:
// damage the DXF reader reads around.
std::vector<std::string> WithAGroupTakenOut(const std::string& text, int n) {
    std::vector<std::size_t> starts = {0};
    for (std::size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 1))
        starts.push_back(p + 1);
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) {
        std::size_t line = (starts.size() * k / (n + 1)) & ~std::size_t(1);
        if (line + 2 >= starts.size())
            continue;
        out.push_back(text.substr(0, starts[line]) + text.substr(starts[line + 2]));
    }
    return out;
}

// The DXF reader's fuzz seeds and the corpus's text DXF files, whole and with a group
// taken out at several places, written as DWG: every file the writer gives is one dwgread
// accepts.
TEST(DwgWriteCorpus, FuzzSeedsGiveFilesDwgreadAccepts) {
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(fs::path(QUILLON_SOURCE_DIR) / "tests" / "tools" /
                                                "libcad" / "fuzz_seeds"))
        inputs.push_back(e.path());
    for (const char* name : {"dxf/example_r12.dxf", "dxf/sample_2000.dxf"})
        if (!CorpusDir().empty())
            inputs.push_back(fs::path(CorpusDir()) / name);
    const std::string dir = WorkDir("dwg_write_fuzz");
    int written = 0;
    for (const fs::path& input : inputs) {
        std::vector<unsigned char> raw = ReadBytes(input.string());
        const std::string text(raw.begin(), raw.end());
        std::vector<std::string> variants = WithAGroupTakenOut(text, 6);
        variants.push_back(text);
        for (std::size_t k = 0; k < variants.size(); ++k) {
            cad::Drawing d;
            if (!cad::ReadDxfBuffer(variants[k].data(), variants[k].size(), d).ok)
                continue;
            for (cad::Version v : {cad::Version::AC1015, cad::Version::AC1032}) {
                const std::string label = input.filename().string() + "-" + std::to_string(k) +
                                          " as " + std::string(cad::VersionName(v));
                SCOPED_TRACE(label);
                std::vector<uint8_t> out;
                cad::dwg::WriteNote note;
                if (!cad::dwg::WriteDwgBuffer(d, v, out, note).ok)
                    continue;
                ++written;
                const std::string file = Save(out, dir + "/" + label + ".dwg");
                if (!Dwgread(file).available)
                    GTEST_SKIP() << "dwgread not present";
                EXPECT_EQ(DwgreadFaults(file, v), "");
            }
        }
    }
    EXPECT_GT(written, 0);
}
