// OdDwfExportEx: its geometry as values, then the program run as the window
// runs it, its packages read by dwfcheck, and the round trip through
// OdDwfImportEx back to a drawing.
#include "ArcGeometry.h"
#include "LinePatterns.h"
#include "SheetGeometry.h"
#include "Sheets.h"
#include "TestSupport.h"
#include <cad/Cad.h>
#include <cad/DxfWriter.h>
#include <cad/ReadDrawing.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/Renderer.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace {

using cadrender::Affine2;
using cadrender::Vec2;
constexpr double kPi = 3.14159265358979323846;
const std::string kDwfcheck = std::string(QUILLON_SOURCE_DIR) + "/../shared/tools/dwf/dwfcheck";

double Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Through any affine map (rotation, mirror, stretch, shear) and either
// direction, the W2D arc passes through the drawing's arc's ends and middle.
TEST(ArcGeometry, TheW2dArcRunsThroughTheDrawingsArc) {
    oddwf::SheetGeometry g;
    g.scale = 1000;
    g.offsetX = 5e8;
    g.offsetY = 6e8;
    const double c = std::cos(0.7), s = std::sin(0.7);
    struct Case {
        const char* what;
        Affine2 map;
        double a0, a1;
    };
    const Case cases[] = {
        {"plain quarter", {}, 0, kPi / 2},
        {"clockwise", {}, kPi / 2, -kPi / 3},
        {"rotated, moved", {c, s, -s, c, 40, -30}, 1, 4},
        {"mirrored", {-1, 0, 0, 1, 0, 0}, 0.2, 2.5},
        {"mirrored clockwise", {1, 0, 0, -1, 3, 3}, 2.5, 0.2},
        {"ellipse", {3, 0, 0, 1, 0, 0}, -1, 2},
        {"tilted ellipse", {3 * c, 3 * s, -s, c, 7, 7}, 0.5, 5.5},
        {"sheared", {1, 0, 0.8, 1.2, 0, 0}, 0, 3},
        {"sheared mirrored", {1, 0.3, 0.8, -1.2, 0, 0}, 6, 1},
    };
    for (const Case& k : cases) {
        cadrender::Path path;
        path.Arc(k.map, {2, 1}, 5, k.a0, k.a1, false);
        ASSERT_EQ(path.Arcs().size(), 1u);
        const std::optional<oddwf::W2dArc> w = oddwf::ToW2dArc(path.Arcs()[0], g);
        ASSERT_TRUE(w) << k.what;
        EXPECT_GE(w->major, w->minor) << k.what;
        auto on = [&](double t) {
            return g.ToLogical(k.map.Apply({2 + 5 * std::cos(t), 1 + 5 * std::sin(t)}));
        };
        // Its ends are the drawing arc's ends (a mirroring map swaps them), and it
        // sweeps the same side: through the drawing arc's middle.
        const double tol = 1e-6 * w->major;
        const Vec2 s0 = w->At(w->start), s1 = w->At(w->end), e0 = on(k.a0), e1 = on(k.a1);
        EXPECT_LT(
            std::min(Distance(s0, e0) + Distance(s1, e1), Distance(s0, e1) + Distance(s1, e0)), tol)
            << k.what;
        double sweep = w->end - w->start;
        sweep -= 2 * kPi * std::floor(sweep / (2 * kPi));
        EXPECT_LT(Distance(w->At(w->start + sweep / 2), on((k.a0 + k.a1) / 2)), tol) << k.what;
    }
}

TEST(ArcGeometry, AMapThatFlattensTheArcGivesNone) {
    cadrender::Path path;
    path.Arc({1, 1, 1, 1, 0, 0}, {0, 0}, 1, 0, 1, false);
    EXPECT_FALSE(oddwf::ToW2dArc(path.Arcs()[0], oddwf::SheetGeometry{}));
}

TEST(SheetGeometry, TheDrawingSitsCentredInsideThePapersBorder) {
    struct Case {
        cadrender::Box extents;
        oddwf::Paper paper;
    };
    cadrender::Box wide, tall, point, empty;
    wide.Add({-100, 0});
    wide.Add({900, 100});
    tall.Add({0, 0});
    tall.Add({1, 50});
    point.Add({3, 4});
    const Case cases[] = {
        {wide, {420, 297, "mm"}}, {tall, {11, 8.5, "in"}}, {point, {}}, {empty, {}}};
    for (const Case& k : cases) {
        const oddwf::SheetGeometry g = oddwf::FitSheet(k.extents, k.paper);
        const auto e = g.PaperExtents();
        const double border = std::min(k.paper.width, k.paper.height) * 0.04;
        EXPECT_GE(e[0], border - 1e-9);
        EXPECT_GE(e[1], border - 1e-9);
        EXPECT_LE(e[2], k.paper.width - border + 1e-9);
        EXPECT_LE(e[3], k.paper.height - border + 1e-9);
        EXPECT_NEAR(e[0] + e[2], k.paper.width, 1e-9);
        EXPECT_NEAR(e[1] + e[3], k.paper.height, 1e-9);
        // The units transform and the paper transform agree with the fit.
        const auto m = g.DrawingToLogical(), p = g.LogicalToPaper();
        const Vec2 l = g.ToLogical({g.window.minX, g.window.minY});
        EXPECT_NEAR(g.window.minX * m[0] + m[12], l.x, 1e-6);
        EXPECT_NEAR(l.x * p[0] + p[12], e[0], 1e-9);
        const auto dp = g.DrawingToPaper();
        EXPECT_NEAR(g.window.minX * dp[0] + dp[12], e[0], 1e-9);
        EXPECT_NEAR(g.window.maxY * dp[5] + dp[13], e[3], 1e-9);
    }
}

TEST(SheetGeometry, TheModelPaperTurnsToTheDrawing) {
    cadrender::Box tall;
    tall.Add({0, 0});
    tall.Add({1, 5});
    const oddwf::Paper letter{11, 8.5, "in"};
    EXPECT_EQ(oddwf::ModelPaper(&letter, tall), (oddwf::Paper{8.5, 11, "in"}));
    EXPECT_EQ(oddwf::ModelPaper(nullptr, tall), (oddwf::Paper{297, 420, "mm"}));
}

TEST(LinePatterns, StandardLinetypesDrawAsTheFormatsPatterns) {
    const std::pair<const char*, int> cases[] = {
        {"CONTINUOUS", 1},      {"dashed", 2},          {"Dot", 3},     {"CENTER", 13},
        {"ACAD_ISO02W100", 18}, {"ACAD_ISO12W100", 28}, {"BYLAYER", 0}, {"MY_OWN", 0},
    };
    for (auto [name, number] : cases)
        EXPECT_EQ(oddwf::PredefinedLinePattern(name), number) << name;
}

// ---- The program -------------------------------------------------------------------------

cadtest::ProcessResult Export(const std::string& in, const std::string& out,
                              const std::string& format = "B6") {
    return cadtest::RunProgram({ODDWFEXPORTEX_EXE, in, out, format});
}

long JsonCount(const std::string& json, const std::string& key) {
    const std::size_t from = json.find("\"w2d_totals\"");
    const std::size_t at = json.find("\"" + key + "\":", from);
    return from == std::string::npos || at == std::string::npos
               ? -1
               : std::stol(json.substr(at + key.size() + 3));
}

// The counts the note gives, summed over its sheets ("sheet 'X': 3 lines, 2 arcs").
std::map<std::string, long> NoteCounts(const std::string& note) {
    std::map<std::string, long> out;
    const std::regex item("(\\d+) ([a-z ]+?)(,|\\n|$)");
    std::istringstream lines(note);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("sheet '", 0) != 0)
            continue;
        const std::string counts = line.substr(line.find("': ") + 3);
        for (std::sregex_iterator it(counts.begin(), counts.end(), item), end; it != end; ++it)
            out[(*it)[2]] += std::stol((*it)[1]);
    }
    return out;
}

std::vector<std::string> CorpusDrawings() {
    std::vector<std::string> out;
    for (const char* sub : {"/dxf", "/dwg"}) {
        const std::string dir = std::string(QUILLON_CORPUS_DIR) + sub;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file() &&
                (e.path().extension() == ".dxf" || e.path().extension() == ".dwg"))
                out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every corpus drawing: exit 0, a note, a package dwfcheck reads to the end
// with exactly the primitives the note says were written.
TEST(OdDwfExportEx, EveryCorpusDrawingBecomesAPackageDwfcheckReadsWhole) {
    const std::vector<std::string> drawings = CorpusDrawings();
    if (drawings.empty())
        GTEST_SKIP() << "corpus absent: " << QUILLON_CORPUS_DIR;
    const bool haveCheck = std::filesystem::exists(kDwfcheck);
    cadtest::TempDir dir;
    for (const std::string& in : drawings) {
        SCOPED_TRACE(in);
        const std::string before = cadtest::ReadFile(in);
        const std::string out = (dir / std::filesystem::path(in).stem().string() + " 图.dwf");
        const cadtest::ProcessResult r = Export(in, out);
        cad::Drawing readable;
        if (cad::Status s = cad::ReadDrawingFile(in, readable); !s) {
            // What the drawing reader refuses (DWG before R13) is refused with its reason.
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.err.find(s.message), std::string::npos) << r.err;
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(r.out.rfind("OdDwfExportEx: wrote ", 0), 0u) << r.out;
        EXPECT_EQ(cadtest::ReadFile(in), before) << "the input is never modified";
        if (!haveCheck)
            continue;
        const cadtest::ProcessResult check = cadtest::RunProgram({kDwfcheck, "--compact", out});
        ASSERT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out.find("\"read_ok\":false"), std::string::npos);
        EXPECT_EQ(JsonCount(check.out, "unknown_opcodes"), 0);
        std::map<std::string, long> note = NoteCounts(r.out);
        const std::pair<const char*, const char*> kinds[] = {
            {"lines", "lines"},
            {"polylines", "polylines"},
            {"contour sets", "contour_sets"},
            {"circles", "circles"},
            {"arcs", "circular_arcs"},
            {"ellipses", "ellipses"},
            {"elliptical arcs", "elliptical_arcs"},
            {"texts", "text"},
        };
        for (auto [ours, theirs] : kinds)
            EXPECT_EQ(note[ours], JsonCount(check.out, theirs)) << ours;
    }
}

// The number (or the first `n` numbers of the list) after "key": in `json`,
// searched from `from` on; `from` moves past it.
std::vector<double> JsonNumbers(const std::string& json, const std::string& key, std::size_t& from,
                                int n = 1) {
    std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos)
        return std::vector<double>(n, NAN);
    const char* p = json.c_str() + at + key.size() + 3;
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        while (*p && !std::strchr("-0123456789", *p))
            ++p;
        char* end = nullptr;
        out.push_back(std::strtod(p, &end));
        p = end;
    }
    from = std::size_t(p - json.c_str());
    return out;
}

// Sheet by sheet: what the writer counted of colours, layers, lineweights and
// fonts is what dwfcheck reads, and the stream's extents lie on the paper.
TEST(OdDwfExportEx, EachCorpusSheetHoldsTheAttributesAndExtentsItWasBuiltWith) {
    if (!std::filesystem::exists(kDwfcheck))
        GTEST_SKIP() << "dwfcheck absent: " << kDwfcheck;
    cadtest::TempDir dir;
    for (const std::string& in : CorpusDrawings()) {
        SCOPED_TRACE(in);
        cad::Drawing d;
        if (!cad::ReadDrawingFile(in, d))
            continue;
        std::vector<std::string> notes;
        std::vector<oddwf::BuiltSheet> sheets = oddwf::BuildSheets(d, "test", notes);
        std::vector<dwf::SheetPart> parts;
        for (const auto& s : sheets)
            parts.push_back(s.part);
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(dwf::WritePackage(parts, {"test", "in.dwg", 1700000000}, bytes, error));
        const std::string out = (dir / "sheets.dwf");
        cadtest::WriteFile(out, std::string(bytes.begin(), bytes.end()));
        const cadtest::ProcessResult check = cadtest::RunProgram({kDwfcheck, "--compact", out});
        ASSERT_EQ(check.exitCode, 0) << check.err;
        std::size_t at = check.out.find("\"sections\"");
        for (const oddwf::BuiltSheet& s : sheets) {
            SCOPED_TRACE(s.part.title);
            at = check.out.find("\"w2d_streams\"", at);
            ASSERT_NE(at, std::string::npos);
            std::size_t k = at;
            const std::pair<const char*, std::size_t> counts[] = {
                {"color_changes", s.counts.colorChanges},
                {"layer_changes", s.counts.layerChanges},
                {"distinct_layers", s.counts.layers},
                {"line_weights", s.counts.lineWeights},
                {"fonts", s.counts.fonts},
            };
            for (auto [key, n] : counts) {
                k = at;
                EXPECT_EQ(JsonNumbers(check.out, key, k)[0], double(n)) << key;
            }
            if (s.counts == dwf::w2d::Counts{})
                continue; // an empty sheet has no extents
            k = at;
            const std::vector<double> lo = JsonNumbers(check.out, "min", k, 2),
                                      hi = JsonNumbers(check.out, "max", k, 2);
            const double x0 = lo[0], y0 = lo[1], x1 = hi[0], y1 = hi[1];
            const double o = oddwf::kLogicalPaperOrigin, per = s.geometry.logicalPerPaperUnit;
            EXPECT_GE(x0, o);
            EXPECT_GE(y0, o);
            EXPECT_LE(x1, o + s.part.paperWidth * per);
            EXPECT_LE(y1, o + s.part.paperHeight * per);
            at = k;
        }
    }
}

TEST(OdDwfExportEx, FailuresSayWhyInOneLineAndLeaveNoFile) {
    cadtest::TempDir dir;
    const std::string text = (dir / "plain.dxf");
    cadtest::WriteFile(text, "not a drawing at all\n");
    const std::string good = CorpusDrawings().empty() ? text : CorpusDrawings().front();
    struct Case {
        const char* what;
        std::string in, out, format;
        int exit;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown format word", good, (dir / "a.dwf"), "A6", 2, "unknown format"},
        {"missing input", (dir / "none.dxf"), (dir / "b.dwf"), "B6", 1, "not found"},
        {"unreadable input", text, (dir / "c.dwf"), "B6", 1, ""},
        {"no such folder", good, (dir / "no/such/dir/d.dwf"), "B6", 1, "cannot create"},
        {"output over input", text, text, "B6", 2, "overwrite the input"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const cadtest::ProcessResult r = Export(k.in, k.out, k.format);
        EXPECT_EQ(r.exitCode, k.exit) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(k.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        if (k.out != k.in) {
            EXPECT_FALSE(std::filesystem::exists(k.out));
        }
    }
    EXPECT_EQ(cadtest::ReadFile(text), "not a drawing at all\n");
    for (const std::string& f : cadtest::FileNamesIn(dir.Path()))
        EXPECT_EQ(f.find(".XXXXXX"), std::string::npos) << "no temporary left: " << f;
}

// A layout with something of its own becomes a second sheet under its name;
// a drawing with nothing to draw still gives a package, and the note says so.
TEST(OdDwfExportEx, LayoutsWithContentAreSheetsAndEmptyDrawingsSaySo) {
    cadtest::TempDir dir;
    cad::Drawing both;
    cad::Entity line;
    line.data = cad::Line{{0, 0, 0}, {10, 10, 0}};
    both.ModelSpace().entities.push_back(line);
    cad::Entity circle;
    circle.data = cad::Circle{{100, 100, 0}, 50};
    both.PaperSpace().entities.push_back(circle);
    const std::string withLayout = (dir / "layout.dxf"), empty = (dir / "empty.dxf");
    ASSERT_TRUE(cad::WriteDxf(both, withLayout, {}));
    ASSERT_TRUE(cad::WriteDxf(cad::Drawing{}, empty, {}));

    cadtest::ProcessResult r = Export(withLayout, (dir / "layout.dwf"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("(2 sheets)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sheet 'Model': 1 lines"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sheet 'Layout1': 1 circles"), std::string::npos) << r.out;
    r = Export(empty, (dir / "empty.dwf"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("sheet 'Model': empty"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("left out: the model space draws nothing"), std::string::npos) << r.out;
    if (!std::filesystem::exists(kDwfcheck))
        GTEST_SKIP() << "dwfcheck absent: " << kDwfcheck;
    for (auto [file, sections] : {std::pair{"layout.dwf", 2}, {"empty.dwf", 1}}) {
        const cadtest::ProcessResult check =
            cadtest::RunProgram({kDwfcheck, "--compact", (dir / file)});
        EXPECT_EQ(check.exitCode, 0) << file << check.err;
        EXPECT_NE(check.out.find("\"section_count\":" + std::to_string(sections)),
                  std::string::npos)
            << file;
    }
}

// ---- Round trip: drawing -> DWF -> DXF -------------------------------------------------

#ifdef ODDWFIMPORTEX_EXE
// `in` to DWF and back to DXF through OdDwfImportEx; `note` is the export's.
void RoundTrip(const std::string& in, const cadtest::TempDir& dir, cad::Drawing& got,
               std::string& note) {
    const std::string dwfFile = (dir / "rt.dwf"), back = (dir / "rt.dxf");
    cadtest::ProcessResult r = Export(in, dwfFile);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    note = r.out;
    r = cadtest::RunProgram({ODDWFIMPORTEX_EXE, dwfFile, back});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(cad::ReadDrawingFile(back, got));
}
#endif

cad::Entity Make(cad::EntityData data, const std::string& layer, int aci) {
    cad::Entity e;
    e.layer = layer;
    e.color = cad::Color::Index(aci);
    e.data = std::move(data);
    return e;
}

// What the round trip must keep: each line, arc, circle, text and fill, on its
// layer in its colour, within 1e-6 of the drawing's size (arc ends: within the
// The note names per kind what a sheet leaves out, from what the renderer really draws:
// solids and regions are drawn as their edges, a light and a tolerance are not.
TEST(OdDwfExportEx, TheNoteNamesWhatTheSheetDoesNotDraw) {
    const std::string in = std::string(QUILLON_CORPUS_DIR) + "/dxf/example_2018.dxf";
    if (!std::filesystem::exists(in))
        GTEST_SKIP() << "corpus absent: " << in;
    cad::Drawing d;
    ASSERT_TRUE(cad::ReadDrawingFile(in, d));
    std::vector<std::string> notes;
    oddwf::BuildSheets(d, "test", notes);
    std::string all;
    for (const std::string& n : notes)
        all += n + "\n";
    EXPECT_NE(all.find("not drawn, left out of sheet 'Model': LIGHT x1, TOLERANCE x1"),
              std::string::npos)
        << all;
    for (const char* drawn : {"3DSOLID", "REGION"})
        EXPECT_EQ(all.find(drawn), std::string::npos) << drawn << " is drawn:\n" << all;
}
// format's angle step of 360/65536 degree).
TEST(OdDwfExportEx, RoundTripKeepsGeometryLayersAndColours) {
#ifndef ODDWFIMPORTEX_EXE
    GTEST_SKIP() << "OdDwfImportEx is not built";
#else
    cad::Drawing d;
    for (auto [name, aci] : {std::pair{"walls", 1}, {"doors", 3}, {"文字", 5}, {"guides", 4}}) {
        cad::Layer l;
        l.name = name;
        l.color = cad::Color::Index(aci);
        d.tables.layers.records.push_back(l);
    }
    cad::Block& ms = d.ModelSpace();
    ms.entities.push_back(Make(cad::Line{{0, 0, 0}, {100, 0, 0}}, "walls", 1));
    ms.entities.push_back(Make(cad::Line{{100, 0, 0}, {100, 60, 0}}, "walls", 256));
    cad::Entity heavy = Make(cad::Line{{0, 60, 0}, {100, 60, 0}}, "walls", 256);
    heavy.color = cad::Color::Rgb(0x12, 0x80, 0xC0); // a true colour
    heavy.lineweight = 50;                           // 0.50 mm
    ms.entities.push_back(heavy);
    ms.entities.push_back(Make(cad::Circle{{30, 30, 0}, 10}, "doors", 3));
    ms.entities.push_back(Make(cad::Arc{{70, 30, 0}, 15, 30, 200}, "doors", 256));
    cad::Text t;
    t.insert = {10, 50, 0};
    t.height = 4;
    t.rotation = 15;
    t.value = "平面图 A";
    ms.entities.push_back(Make(t, "文字", 256));
    // Drawn after the walk, clipped to the rest: still on its own layer.
    ms.entities.push_back(Make(cad::XLine{{50, 40, 0}, {1, 0, 0}}, "guides", 256));
    ms.entities.push_back(Make(cad::Ellipse{{40, 10, 0}, {8, 4, 0}, 0.5, 0.5, 4}, "doors", 256));
    cad::Hatch h;
    cad::HatchPath path;
    path.flags = 2 | 1;
    path.polyline = {{60, 5}, {90, 5}, {90, 20}, {60, 20}};
    h.paths.push_back(path);
    ms.entities.push_back(Make(h, "walls", 2));

    cadtest::TempDir dir;
    const std::string dxf = (dir / "plan.dxf");
    ASSERT_TRUE(cad::WriteDxf(d, dxf, {}));
    cad::Drawing got;
    std::string note;
    ASSERT_NO_FATAL_FAILURE(RoundTrip(dxf, dir, got, note));
    const cad::Block* gms = got.FindBlock("*Model_Space");
    ASSERT_NE(gms, nullptr);

    const double tol = 1e-6 * 100;                 // the drawing is 100 units across
    const double angleStep = 2 * kPi / 65536 * 15; // at the arc's radius
    auto find = [&](auto pred) {
        for (const cad::Entity& e : gms->entities)
            if (pred(e))
                return &e;
        return static_cast<const cad::Entity*>(nullptr);
    };
    auto near3 = [&](cad::Vec3 a, cad::Vec3 b, double t) {
        return std::hypot(a.x - b.x, a.y - b.y) <= t;
    };
    auto layerIs = [&](const cad::Entity* e, const char* name) { return e && e->layer == name; };

    for (auto [a, b] :
         {std::pair<cad::Vec3, cad::Vec3>{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 60, 0}}}) {
        const cad::Entity* e = find([&](const cad::Entity& x) {
            const cad::Line* l = x.As<cad::Line>();
            return l && ((near3(l->start, a, tol) && near3(l->end, b, tol)) ||
                         (near3(l->start, b, tol) && near3(l->end, a, tol)));
        });
        EXPECT_TRUE(layerIs(e, "walls")) << "line " << a.x << "," << a.y;
    }
    const cad::Entity* top = find([&](const cad::Entity& x) {
        const cad::Line* l = x.As<cad::Line>();
        return l && std::abs(l->start.y - 60) <= tol && std::abs(l->end.y - 60) <= tol;
    });
    ASSERT_TRUE(layerIs(top, "walls"));
    EXPECT_EQ(top->color.rgb, 0x1280C0);
    EXPECT_EQ(top->lineweight, 50);
    const cad::Entity* circle = find([&](const cad::Entity& x) {
        const cad::Circle* c = x.As<cad::Circle>();
        return c && near3(c->center, {30, 30, 0}, tol) && std::abs(c->radius - 10) <= tol;
    });
    EXPECT_TRUE(layerIs(circle, "doors"));
    const cad::Entity* arc = find([&](const cad::Entity& x) {
        const cad::Arc* a = x.As<cad::Arc>();
        if (!a || !near3(a->center, {70, 30, 0}, tol) || std::abs(a->radius - 15) > tol)
            return false;
        auto ends = [](const cad::Arc& q, double deg) {
            return cad::Vec3{q.center.x + q.radius * std::cos(deg * kPi / 180),
                             q.center.y + q.radius * std::sin(deg * kPi / 180), 0};
        };
        const cad::Arc want{{70, 30, 0}, 15, 30, 200};
        return near3(ends(*a, a->startAngle), ends(want, 30), angleStep) &&
               near3(ends(*a, a->endAngle), ends(want, 200), angleStep);
    });
    EXPECT_TRUE(layerIs(arc, "doors"));
    const cad::Entity* text = find([&](const cad::Entity& x) {
        const cad::Text* q = x.As<cad::Text>();
        return q && q->value == "平面图 A" && near3(q->insert, {10, 50, 0}, tol) &&
               std::abs(q->height - 4) <= tol && std::abs(q->rotation - 15) < 0.01;
    });
    EXPECT_TRUE(layerIs(text, "文字"));
    const cad::Entity* guide = find([&](const cad::Entity& x) {
        const cad::Line* l = x.As<cad::Line>();
        return l && std::abs(l->start.y - 40) <= tol && std::abs(l->end.y - 40) <= tol;
    });
    EXPECT_TRUE(layerIs(guide, "guides"));
    const cad::Entity* ellipse = find([&](const cad::Entity& x) {
        const cad::Ellipse* e = x.As<cad::Ellipse>();
        if (!e || !near3(e->center, {40, 10, 0}, tol))
            return false;
        // The same curve from the same end to the same end, whichever way it is described.
        auto at = [](const cad::Ellipse& q, double t) {
            const cad::Vec3 minor{-q.majorAxis.y * q.ratio, q.majorAxis.x * q.ratio, 0};
            return cad::Vec3{q.center.x + q.majorAxis.x * std::cos(t) + minor.x * std::sin(t),
                             q.center.y + q.majorAxis.y * std::cos(t) + minor.y * std::sin(t), 0};
        };
        const cad::Ellipse want{{40, 10, 0}, {8, 4, 0}, 0.5, 0.5, 4};
        const double step = std::hypot(8, 4) * 2 * kPi / 65536 + tol;
        return near3(at(*e, e->startParam), at(want, 0.5), step) &&
               near3(at(*e, e->endParam), at(want, 4), step) &&
               near3(at(*e, (e->startParam + e->endParam) / 2), at(want, 2.25), step);
    });
    EXPECT_TRUE(layerIs(ellipse, "doors"));
    const cad::Entity* fill =
        find([&](const cad::Entity& x) { return x.As<cad::Hatch>() != nullptr; });
    ASSERT_TRUE(layerIs(fill, "walls"));
    EXPECT_EQ(fill->color.index, 2);
    for (const char* name : {"walls", "doors", "文字"})
        EXPECT_NE(got.tables.layers.Find(name), nullptr) << name;
#endif
}

// The colour an entity shows: its own, or its layer's.
cad::Color Shown(const cad::Drawing& d, const cad::Entity& e) {
    if (e.color.HasTrueColor() || (e.color.index >= 1 && e.color.index <= 255))
        return e.color;
    const cad::Layer* l = d.tables.layers.Find(e.layer);
    cad::Color c = l ? l->color : cad::Color::Index(7);
    c.index = std::abs(c.index);
    return c;
}

// How a colour looks on white paper (0xRRGGBB): colour 7 is black there.
std::int32_t OnPaper(const cad::Color& c) {
    if (c.HasTrueColor())
        return c.rgb;
    const int aci = std::abs(c.index);
    return aci == 7 || aci == 0 || aci > 255 ? 0 : cad::AciToRgb(aci);
}

bool SameColor(const cad::Color& a, const cad::Color& b) {
    return OnPaper(a) == OnPaper(b);
}

// The straight strokes the renderer draws (inside blocks too), with their layers.
class LineRecorder : public cadrender::Device {
  public:
    struct Stroke {
        Vec2 a, b;
        std::string layer;
    };
    std::vector<Stroke> lines;
    // Sub-paths of one straight segment (a dot when both ends are one point).
    void StrokePath(const cadrender::Path& path, const cadrender::Stroke&) override {
        const auto& ops = path.Ops();
        const auto& pts = path.Points();
        for (std::size_t i = 0, p = 0; i < ops.size(); ++i) {
            const bool segment = ops[i] == cadrender::Path::Op::Move && i + 1 < ops.size() &&
                                 ops[i + 1] == cadrender::Path::Op::Line &&
                                 (i + 2 == ops.size() || ops[i + 2] == cadrender::Path::Op::Move);
            if (segment)
                lines.push_back({pts[p], pts[p + 1], m_layer});
            p += ops[i] == cadrender::Path::Op::Curve   ? 3
                 : ops[i] == cadrender::Path::Op::Close ? 0
                                                        : 1;
        }
    }
    void FillPath(const cadrender::Path&, const cadrender::Rgb&) override {}
    void DrawText(const cadrender::TextRun&) override {}
    void BeginEntity(const cadrender::EntityStyle& s) override { m_layer = s.layer; }

  private:
    std::string m_layer;
};

// Every line, arc, circle and left-aligned plain text of a corpus drawing's
// model space (on a shown layer, inside the fitted sheet) comes back from
// DWF through OdDwfImportEx on the same layer, in the same colour, within
// 1e-6 of the drawing's size; as many fills come back as the stream holds.
TEST(OdDwfExportEx, CorpusRoundTripKeepsLinesArcsCirclesTextAndFills) {
#ifndef ODDWFIMPORTEX_EXE
    GTEST_SKIP() << "OdDwfImportEx is not built";
#else
    const std::vector<std::string> drawings = CorpusDrawings();
    if (drawings.empty())
        GTEST_SKIP() << "corpus absent: " << QUILLON_CORPUS_DIR;
    cadtest::TempDir dir;
    for (const std::string& in : drawings) {
        SCOPED_TRACE(in);
        cad::Drawing d;
        if (!cad::ReadDrawingFile(in, d))
            continue; // refused with its reason, see above
        cad::Drawing got;
        std::string note;
        ASSERT_NO_FATAL_FAILURE(RoundTrip(in, dir, got, note));
        const cad::Block* gms = got.FindBlock("*Model_Space");
        ASSERT_NE(gms, nullptr);

        cadrender::PangoMeasurer measurer;
        const cadrender::Scene scene = cadrender::RenderModelSpace(d, measurer, {});
        const cadrender::Box ext = scene.extents;
        const double size = std::max(ext.Width(), ext.Height());
        const double tol = 1e-6 * size;
        auto inside = [&](cad::Vec3 p) {
            return p.x >= ext.minX - tol && p.x <= ext.maxX + tol && p.y >= ext.minY - tol &&
                   p.y <= ext.maxY + tol;
        };
        auto near = [&](cad::Vec3 a, cad::Vec3 b, double t) {
            return std::hypot(a.x - b.x, a.y - b.y) <= t;
        };
        auto shownLayer = [&](const cad::Entity& e) {
            const cad::Layer* l = d.tables.layers.Find(e.layer);
            return !e.invisible && (!l || (!l->IsOff() && !l->IsFrozen())) && e.extrusion.z == 1 &&
                   e.extrusion.x == 0 && e.extrusion.y == 0;
        };
        auto matches = [&](const cad::Entity& want, auto same) {
            for (const cad::Entity& e : gms->entities)
                if (same(e) && e.layer == want.layer && SameColor(Shown(d, want), Shown(got, e)))
                    return true;
            return false;
        };
        std::size_t checked = 0, missing = 0, hatches = 0;
        for (const cad::Entity& e : d.FindBlock("*Model_Space")->entities) {
            if (!shownLayer(e))
                continue;
            bool ok = true;
            if (const cad::Line* l = e.As<cad::Line>()) {
                if (!inside(l->start) || !inside(l->end) || near(l->start, l->end, tol))
                    continue;
                ok = matches(e, [&](const cad::Entity& x) {
                    const cad::Line* g = x.As<cad::Line>();
                    return g && ((near(g->start, l->start, tol) && near(g->end, l->end, tol)) ||
                                 (near(g->start, l->end, tol) && near(g->end, l->start, tol)));
                });
            } else if (const cad::Circle* c = e.As<cad::Circle>()) {
                if (c->radius < 1e-4 * size ||
                    !inside({c->center.x - c->radius, c->center.y - c->radius, 0}) ||
                    !inside({c->center.x + c->radius, c->center.y + c->radius, 0}))
                    continue;
                ok = matches(e, [&](const cad::Entity& x) {
                    const cad::Circle* g = x.As<cad::Circle>();
                    return g && near(g->center, c->center, tol) &&
                           std::abs(g->radius - c->radius) <= tol;
                });
            } else if (const cad::Arc* a = e.As<cad::Arc>()) {
                if (a->radius < 1e-4 * size || !inside(a->center))
                    continue;
                auto at = [](const cad::Arc& q, double deg) {
                    return cad::Vec3{q.center.x + q.radius * std::cos(deg * kPi / 180),
                                     q.center.y + q.radius * std::sin(deg * kPi / 180), 0};
                };
                const double step = a->radius * 2 * kPi / 65536 + tol;
                ok = matches(e, [&](const cad::Entity& x) {
                    const cad::Arc* g = x.As<cad::Arc>();
                    return g && near(g->center, a->center, tol) &&
                           std::abs(g->radius - a->radius) <= tol &&
                           near(at(*g, g->startAngle), at(*a, a->startAngle), step) &&
                           near(at(*g, g->endAngle), at(*a, a->endAngle), step);
                });
            } else if (const cad::Text* t = e.As<cad::Text>(); t && !e.As<cad::Attrib>()) {
                if (t->hAlign != 0 || t->vAlign != 0 ||
                    t->value.find_first_of("%\\^") != std::string::npos || t->value.empty() ||
                    !inside(t->insert))
                    continue;
                ok = matches(e, [&](const cad::Entity& x) {
                    const cad::Text* g = x.As<cad::Text>();
                    return g && g->value == t->value && near(g->insert, t->insert, tol);
                });
            } else {
                continue;
            }
            ++checked;
            if (!ok && ++missing <= 5)
                ADD_FAILURE() << e.DxfName() << " " << std::hex << e.handle << std::dec
                              << " on layer '" << e.layer << "' did not come back";
        }
        for (const cad::Entity& e : gms->entities)
            hatches += e.As<cad::Hatch>() != nullptr;
        // Every straight stroke drawn, block contents included, is a LINE again.
        LineRecorder drawn;
        scene.items.Replay(drawn);
        std::vector<const cad::Entity*> lines;
        for (const cad::Entity& e : gms->entities)
            if (e.As<cad::Line>())
                lines.push_back(&e);
        std::size_t strokes = 0, lost = 0;
        for (const LineRecorder::Stroke& w : drawn.lines) {
            const cad::Vec3 a{w.a.x, w.a.y, 0}, b{w.b.x, w.b.y, 0};
            if (!inside(a) || !inside(b) || near(a, b, tol))
                continue;
            ++strokes;
            const bool found = std::ranges::any_of(lines, [&](const cad::Entity* e) {
                const cad::Line* g = e->As<cad::Line>();
                return e->layer == w.layer && ((near(g->start, a, tol) && near(g->end, b, tol)) ||
                                               (near(g->start, b, tol) && near(g->end, a, tol)));
            });
            if (!found && ++lost <= 5)
                ADD_FAILURE() << "stroke " << a.x << "," << a.y << " - " << b.x << "," << b.y
                              << " on '" << w.layer << "' did not come back";
        }
        EXPECT_EQ(lost, 0u) << "of " << strokes << " strokes";
        // A dot comes back only where one was drawn (a point marker), never
        // from the rounding of a closed curve.
        const auto dots = [&](auto&& range, auto ends) {
            return std::ranges::count_if(range, [&](const auto& x) {
                const auto [a, b] = ends(x);
                return a == b;
            });
        };
        EXPECT_LE(dots(lines,
                       [](const cad::Entity* e) {
                           const cad::Line* l = e->As<cad::Line>();
                           return std::pair{Vec2{l->start.x, l->start.y}, Vec2{l->end.x, l->end.y}};
                       }),
                  dots(drawn.lines, [](const LineRecorder::Stroke& w) {
                      return std::pair{w.a, w.b};
                  }));
        EXPECT_EQ(missing, 0u) << "of " << checked;
        const std::map<std::string, long> counts = NoteCounts(note);
        EXPECT_GE(hatches,
                  std::size_t(counts.count("contour sets") ? counts.at("contour sets") : 0));
    }
#endif
}

} // namespace
