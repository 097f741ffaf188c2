// PDF2CAD.exe as the window runs it: PDFs made here, DXF read back by ezdxf.

#include "DxfProbe.h"
#include "PdfFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string kPdf2Cad = QUILLON_BINARY_DIR "/Tools/PDF2CAD.exe";
constexpr double kMm = 25.4 / 72.0;
constexpr double kTolerance = 0.1; // millimetres

using pdftest::FileNamesIn;
using pdftest::runProgram;
using pdftest::TempDir;

// A 400 x 300 pt sheet (cairo's y runs down from the top).
constexpr double kW = 400, kH = 300;
double mmX(double xPt) { return xPt * kMm; }
double mmY(double yPt) { return (kH - yPt) * kMm; }

void drawSheet(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 50, 50);
    cairo_line_to(cr, 350, 50);
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, 200, 150, 60, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 40, 200);
    cairo_curve_to(cr, 80, 160, 120, 240, 160, 200);
    cairo_stroke(cr);

    const double dashes[] = {6, 3};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 50, 280);
    cairo_line_to(cr, 350, 280);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_rectangle(cr, 250, 80, 50, 40);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, 60, 250);
    cairo_show_text(cr, "Axis A-1");
    cairo_save(cr);
    cairo_translate(cr, 300, 250);
    cairo_rotate(cr, -M_PI / 6); // 30 degrees counter-clockwise on the sheet
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, "Level 2");
    cairo_restore(cr);
}

// A page whose outline is a stroked frame with a line across, to find it again.
pdftest::PdfPage framedPage(double w, double h)
{
    return {w, h, [w, h](cairo_t* cr) {
                cairo_set_line_width(cr, 1);
                cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
                cairo_stroke(cr);
                cairo_move_to(cr, 10, h / 2);
                cairo_line_to(cr, w - 10, h / 2);
                cairo_stroke(cr);
            }};
}

// Every check reads the DXF back with ezdxf.
class Pdf2Cad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 with ezdxf is needed to read the DXF back";
    }
};

std::string settings(const TempDir& dir, const std::string& line)
{
    pdftest::WriteFile(dir / "pdf2cad.ini", "pen=1\r\n" + line + "\r\nother=2");
    return dir / "pdf2cad.ini";
}

struct Extent {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Extent polylineExtent(const ProbedEntity& e)
{
    Extent x;
    for (size_t i = 1; i + 1 < e.numbers.size(); i += 2) {
        x.x0 = std::min(x.x0, e.numbers[i]);
        x.x1 = std::max(x.x1, e.numbers[i]);
        x.y0 = std::min(x.y0, e.numbers[i + 1]);
        x.y1 = std::max(x.y1, e.numbers[i + 1]);
    }
    return x;
}

TEST_F(Pdf2Cad, GeometryTextColoursAndWidthsComeBackWhereTheyWere)
{
    TempDir dir;
    const std::string pdf = dir / "sheet.pdf";
    pdftest::writeCairoPdf(pdf, {{kW, kH, drawSheet}});
    const std::string before = pdftest::ReadFile(pdf);
    std::filesystem::create_directory(dir / "out");
    const std::string dxf = dir / "out/sheet.dxf";

    const auto run = runProgram(kPdf2Cad, {pdf, dxf, settings(dir, "multipagedxf(ADDH)")});

    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(pdftest::ReadFile(pdf), before) << "the input must stay untouched";
    EXPECT_EQ(FileNamesIn(dir / "out"), std::vector<std::string>{"sheet.dxf"});
    const DxfProbe probe = probeDxf(dxf);
    ASSERT_TRUE(probe.read);
    EXPECT_EQ(probe.auditErrors, 0);

    const auto lines = probe.OfType("LINE");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].numbers[0], mmX(50), kTolerance);
    EXPECT_NEAR(lines[0].numbers[1], mmY(50), kTolerance);
    EXPECT_NEAR(lines[0].numbers[2], mmX(350), kTolerance);
    EXPECT_NEAR(lines[0].numbers[3], mmY(50), kTolerance);
    EXPECT_EQ(lines[0].rgb, 0xFF0000);
    EXPECT_EQ(lines[0].lineweight, 70); // 2 pt = 0.71 mm
    EXPECT_TRUE(lines[0].linetype == "BYLAYER" || lines[0].linetype == "ByLayer") << lines[0].linetype;
    // Dashes become a linetype of the same lengths.
    ASSERT_TRUE(probe.linetypes.count(lines[1].linetype)) << lines[1].linetype;
    const auto& pattern = probe.linetypes.at(lines[1].linetype);
    ASSERT_EQ(pattern.size(), 2u);
    EXPECT_NEAR(pattern[0], 6 * kMm, 0.01);
    EXPECT_NEAR(pattern[1], -3 * kMm, 0.01);

    const auto circles = probe.OfType("CIRCLE");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].numbers[0], mmX(200), kTolerance);
    EXPECT_NEAR(circles[0].numbers[1], mmY(150), kTolerance);
    EXPECT_NEAR(circles[0].numbers[2], 60 * kMm, kTolerance);
    EXPECT_EQ(circles[0].rgb, 0x0000FF);
    EXPECT_EQ(circles[0].lineweight, 35); // 1 pt = 0.35 mm

    // The Bézier stays a curve: a cubic spline with the same control points.
    const auto splines = probe.OfType("SPLINE");
    ASSERT_EQ(splines.size(), 1u);
    const std::vector<double> controls = {mmX(40), mmY(200), mmX(80), mmY(160), mmX(120), mmY(240), mmX(160), mmY(200)};
    ASSERT_EQ(splines[0].numbers.size(), 1 + controls.size());
    EXPECT_EQ(splines[0].numbers[0], 3);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_NEAR(splines[0].numbers[i + 1], controls[i], kTolerance) << i;

    const auto hatches = probe.OfType("HATCH");
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0].rgb, 0x008000);

    const auto texts = probe.OfType("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Axis A-1");
    EXPECT_NEAR(texts[0].numbers[0], mmX(60), kTolerance);
    EXPECT_NEAR(texts[0].numbers[1], mmY(250), kTolerance);
    // CAD text heights are capital heights: DejaVu Sans's H is 1493/2048 em.
    EXPECT_NEAR(texts[0].numbers[2], 12 * kMm * 1493 / 2048, kTolerance);
    EXPECT_NEAR(texts[0].numbers[3], 0, 0.01);
    EXPECT_EQ(texts[1].text, "Level 2");
    EXPECT_NEAR(texts[1].numbers[0], mmX(300), kTolerance);
    EXPECT_NEAR(texts[1].numbers[1], mmY(250), kTolerance);
    EXPECT_NEAR(texts[1].numbers[3], 30, 0.01);
}

TEST_F(Pdf2Cad, CircularCurvesBecomeArcsRunningCounterClockwise)
{
    TempDir dir;
    const std::string pdf = dir / "arcs.pdf";
    pdftest::writeCairoPdf(pdf, {{kW, kH, [](cairo_t* cr) {
                                      cairo_set_line_width(cr, 1);
                                      // Clockwise on the sheet (cairo's y runs down): east to south.
                                      cairo_arc(cr, 100, 100, 40, 0, M_PI / 2);
                                      cairo_stroke(cr);
                                      // Counter-clockwise three quarters: east over north and west to south.
                                      cairo_arc_negative(cr, 250, 150, 70, 0, M_PI / 2);
                                      cairo_stroke(cr);
                                  }}});
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "arcs.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const DxfProbe probe = probeDxf(dir / "arcs.dxf");
    EXPECT_EQ(probe.auditErrors, 0);
    const auto arcs = probe.OfType("ARC");
    ASSERT_EQ(arcs.size(), 2u);
    const std::vector<std::vector<double>> expected = {
        {mmX(100), mmY(100), 40 * kMm, 270, 0},
        {mmX(250), mmY(150), 70 * kMm, 0, 270},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(arcs[i].numbers[0], expected[i][0], kTolerance);
        EXPECT_NEAR(arcs[i].numbers[1], expected[i][1], kTolerance);
        EXPECT_NEAR(arcs[i].numbers[2], expected[i][2], kTolerance);
        EXPECT_NEAR(std::remainder(arcs[i].numbers[3] - expected[i][3], 360), 0, 0.05);
        EXPECT_NEAR(std::remainder(arcs[i].numbers[4] - expected[i][4], 360), 0, 0.05);
    }
}

TEST_F(Pdf2Cad, CirclesAndArcsComeBackAsSuchAtEveryScale)
{
    // Drawn with cairo's own arcs, which come in fewer, coarser pieces the smaller the
    // radius, on its fixed-point grid; the huge one has its centre far off the page.
    struct Case {
        double cx, cy, r, a0, a1; // points, radians (cairo: clockwise on the sheet)
    };
    const Case cases[] = {
        {20, 20, 0.15, 0, 2 * M_PI},
        {40, 20, 0.6, 0, 2 * M_PI},
        {60, 20, 2.5, 0.5, 2.5},
        {100, 40, 12, 0, 2 * M_PI},
        {250, 150, 120, 4, 5.5},
        {200, 5100, 5000, -M_PI / 2 - 0.026, -M_PI / 2 + 0.026}, // 3 degrees
    };
    TempDir dir;
    const std::string pdf = dir / "scales.pdf";
    pdftest::writeCairoPdf(pdf, {{kW, kH, [&](cairo_t* cr) {
                                      cairo_set_line_width(cr, 0.1);
                                      for (const Case& k : cases) {
                                          cairo_new_sub_path(cr);
                                          cairo_arc(cr, k.cx, k.cy, k.r, k.a0, k.a1);
                                          cairo_stroke(cr);
                                      }
                                  }}});
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "scales.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const DxfProbe probe = probeDxf(dir / "scales.dxf");
    EXPECT_EQ(probe.auditErrors, 0);
    EXPECT_TRUE(probe.OfType("SPLINE").empty());
    std::vector<ProbedEntity> found;
    for (const ProbedEntity& e : probe.entities)
        if (e.type == "CIRCLE" || e.type == "ARC")
            found.push_back(e);
    ASSERT_EQ(found.size(), std::size(cases));
    for (size_t i = 0; i < found.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.r);
        EXPECT_EQ(found[i].type, k.a1 - k.a0 > 6 ? "CIRCLE" : "ARC");
        const double tolerance = std::max(0.01, 1e-3 * k.r * kMm);
        EXPECT_NEAR(found[i].numbers[0], mmX(k.cx), tolerance);
        EXPECT_NEAR(found[i].numbers[1], mmY(k.cy), tolerance);
        EXPECT_NEAR(found[i].numbers[2], k.r * kMm, tolerance);
    }
}

TEST_F(Pdf2Cad, ChineseTextKeepsItsCharacters)
{
    TempDir dir;
    const std::string pdf = dir / "cjk.pdf";
    pdftest::writeCairoPdf(pdf, {{kW, kH, [](cairo_t* cr) {
                                      cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL);
                                      cairo_set_font_size(cr, 14);
                                      cairo_move_to(cr, 50, 100);
                                      cairo_show_text(cr, "图纸 A-1 标题栏");
                                  }}});
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "cjk.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto texts = probeDxf(dir / "cjk.dxf").OfType("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "图纸 A-1 标题栏");
    EXPECT_NEAR(texts[0].numbers[0], mmX(50), kTolerance);
    EXPECT_NEAR(texts[0].numbers[1], mmY(100), kTolerance);
}

TEST_F(Pdf2Cad, TextFilledAndOutlinedIsOneText)
{
    TempDir dir;
    const std::string pdf = dir / "outlined.pdf";
    const std::string content = "BT /F1 20 Tf 2 Tr 50 100 Td (Outlined) Tj ET BT /F1 20 Tf 1 Tr 50 200 Td (Hollow) Tj ET";
    pdftest::WriteFile(pdf, pdftest::assemblePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    }));
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "outlined.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto texts = probeDxf(dir / "outlined.dxf").OfType("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Outlined");
    EXPECT_EQ(texts[1].text, "Hollow");
}

TEST_F(Pdf2Cad, FilledDiscHasAnExactCircleForBoundary)
{
    TempDir dir;
    const std::string pdf = dir / "disc.pdf";
    pdftest::writeCairoPdf(pdf, {{kW, kH, [](cairo_t* cr) {
                                      cairo_set_source_rgb(cr, 0.5, 0, 0.5);
                                      cairo_arc(cr, 120, 90, 25, 0, 2 * M_PI);
                                      cairo_fill(cr);
                                  }}});
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "disc.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const DxfProbe probe = probeDxf(dir / "disc.dxf");
    EXPECT_EQ(probe.auditErrors, 0);
    const auto hatches = probe.OfType("HATCH");
    ASSERT_EQ(hatches.size(), 1u);
    ASSERT_EQ(hatches[0].numbers.size(), 4u) << "one path of one arc edge";
    EXPECT_NEAR(hatches[0].numbers[1], mmX(120), kTolerance);
    EXPECT_NEAR(hatches[0].numbers[2], mmY(90), kTolerance);
    EXPECT_NEAR(hatches[0].numbers[3], 25 * kMm, kTolerance);
}

TEST_F(Pdf2Cad, ContentClippedAwayInThePdfIsLeftOut)
{
    TempDir dir;
    const std::string pdf = dir / "clip.pdf";
    const std::string content = "0 0 1 rg 10 10 50 50 re f "
                                "q 100 100 50 50 re W n "
                                "0 1 0 rg 300 300 20 20 re f "  // wholly outside the clip
                                "110 110 20 20 re f "          // inside
                                "BT /F1 10 Tf 300 50 Td (hidden) Tj ET "
                                "BT /F1 10 Tf 105 120 Td (shown) Tj ET Q "
                                "1 0 0 rg 200 200 10 10 re f";
    pdftest::WriteFile(pdf, pdftest::assemblePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    }));
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "clip.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const DxfProbe probe = probeDxf(dir / "clip.dxf");
    std::vector<long> fills;
    for (const auto& hatch : probe.OfType("HATCH"))
        fills.push_back(hatch.rgb);
    EXPECT_EQ(fills, (std::vector<long>{0x0000FF, 0x00FF00, 0xFF0000}));
    const auto texts = probe.OfType("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "shown");
}

// Pages whose box does not start at 0 0, or that are turned by /Rotate: the
// drawing shows the page as a viewer does, its lower-left corner at 0 0.
TEST_F(Pdf2Cad, OffsetAndRotatedPagesAreDrawnAsShown)
{
    struct Case {
        const char* name;
        const char* mediaBox;
        int rotate;
        double x0, y0, x1, y1; // expected line ends in points from the shown page's lower left
    };
    // The content draws one line from (150, 220) to (250, 220) in PDF space.
    const Case cases[] = {
        {"offset box", "100 200 500 500", 0, 50, 20, 150, 20},
        {"turned 90", "0 0 400 300", 90, 220, 250, 220, 150},
        {"turned 180", "0 0 400 300", 180, 250, 80, 150, 80},
        {"turned 270", "0 0 400 300", 270, 80, 150, 80, 250},
    };
    const std::string content = "1 w 150 220 m 250 220 l S";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "page.pdf";
        pdftest::WriteFile(pdf, pdftest::assemblePdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            std::string("<< /Type /Page /Parent 2 0 R /MediaBox [") + c.mediaBox + "] /Rotate " + std::to_string(c.rotate)
                + " /Contents 4 0 R >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        }));
        const auto run = runProgram(kPdf2Cad, {pdf, dir / "page.dxf", settings(dir, "multipagedxf(ADDH)")});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        const auto lines = probeDxf(dir / "page.dxf").OfType("LINE");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].numbers[0], c.x0 * kMm, kTolerance);
        EXPECT_NEAR(lines[0].numbers[1], c.y0 * kMm, kTolerance);
        EXPECT_NEAR(lines[0].numbers[2], c.x1 * kMm, kTolerance);
        EXPECT_NEAR(lines[0].numbers[3], c.y1 * kMm, kTolerance);
    }
}

TEST_F(Pdf2Cad, SideBySidePagesDoNotOverlap)
{
    TempDir dir;
    const std::string pdf = dir / "pages.pdf";
    pdftest::writeCairoPdf(pdf, {framedPage(300, 200), framedPage(200, 400), framedPage(500, 100)});
    const std::string dxf = dir / "pages.dxf";
    const auto run = runProgram(kPdf2Cad, {pdf, dxf, settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<std::string>{"pages.dxf", "pages.pdf", "pdf2cad.ini"}));

    const DxfProbe probe = probeDxf(dxf);
    EXPECT_EQ(probe.auditErrors, 0);
    const auto frames = probe.OfType("LWPOLYLINE");
    ASSERT_EQ(frames.size(), 3u);
    const double widths[] = {300 * kMm, 200 * kMm, 500 * kMm};
    const double heights[] = {200 * kMm, 400 * kMm, 100 * kMm};
    double previousRight = -1e300;
    for (size_t i = 0; i < 3; ++i) {
        const Extent e = polylineExtent(frames[i]);
        SCOPED_TRACE(i);
        EXPECT_NEAR(e.x1 - e.x0, widths[i], 1.0);
        EXPECT_NEAR(e.y1 - e.y0, heights[i], 1.0);
        EXPECT_GT(e.x0, previousRight) << "pages overlap";
        previousRight = e.x1;
    }
    // The header's extents take in every page, so that the drawing opens in view.
    ASSERT_EQ(probe.extents.size(), 4u);
    EXPECT_LE(probe.extents[0], polylineExtent(frames[0]).x0);
    EXPECT_LE(probe.extents[1], 0);
    EXPECT_GE(probe.extents[2], previousRight);
    EXPECT_GE(probe.extents[3], 400 * kMm - kTolerance);
    EXPECT_EQ(probe.OfType("LINE").size(), 3u);
}

TEST_F(Pdf2Cad, ContentPastAPageEdgeKeepsTheNextPageClear)
{
    TempDir dir;
    const std::string pdf = dir / "overhang.pdf";
    // Page 1 holds a line that runs 300 points past its right edge, as a drawing
    // exported with far-off geometry can.
    pdftest::PdfPage overhanging{300, 200, [](cairo_t* cr) {
                                     cairo_set_line_width(cr, 1);
                                     cairo_move_to(cr, 10, 100);
                                     cairo_line_to(cr, 600, 100);
                                     cairo_stroke(cr);
                                 }};
    pdftest::writeCairoPdf(pdf, {overhanging, framedPage(200, 400)});
    const std::string dxf = dir / "overhang.dxf";
    const auto run = runProgram(kPdf2Cad, {pdf, dxf, settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const DxfProbe probe = probeDxf(dxf);
    EXPECT_EQ(probe.auditErrors, 0);
    const auto frames = probe.OfType("LWPOLYLINE");
    ASSERT_EQ(frames.size(), 1u);
    double rightmostOfPage1 = -1e300;
    for (const auto& line : probe.OfType("LINE"))
        if (line.numbers[1] > 99 * kMm && line.numbers[1] < 101 * kMm)  // page 1's line at y = 100 pt
            rightmostOfPage1 = std::max({rightmostOfPage1, line.numbers[0], line.numbers[2]});
    EXPECT_GT(rightmostOfPage1, 590 * kMm) << "the overhang is kept whole";
    EXPECT_GT(polylineExtent(frames[0]).x0, rightmostOfPage1) << "page 2 lies on page 1's overhang";
}

TEST_F(Pdf2Cad, SingleFilesWritesOneDrawingPerPageBesideTheOutput)
{
    TempDir dir;
    const std::string pdf = dir / "in.pdf";
    pdftest::writeCairoPdf(pdf, {framedPage(300, 200), framedPage(200, 400), framedPage(500, 100)});
    std::filesystem::create_directory(dir / "out");
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "out/plan.dxf", settings(dir, "multipagedxf(SINGLE)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(FileNamesIn(dir / "out"), (std::vector<std::string>{"plan.dxf", "plan_2.dxf", "plan_3.dxf"}));
    const double widths[] = {300 * kMm, 200 * kMm, 500 * kMm};
    const char* names[] = {"out/plan.dxf", "out/plan_2.dxf", "out/plan_3.dxf"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const DxfProbe probe = probeDxf(dir / names[i]);
        EXPECT_EQ(probe.auditErrors, 0);
        const auto frames = probe.OfType("LWPOLYLINE");
        ASSERT_EQ(frames.size(), 1u);
        const Extent e = polylineExtent(frames[0]);
        EXPECT_NEAR(e.x0, 0.5 * kMm, kTolerance); // every page starts at the origin
        EXPECT_NEAR(e.x1 - e.x0, widths[i], 1.0);
    }
}

TEST_F(Pdf2Cad, MissingSettingsFileMeansSideBySide)
{
    TempDir dir;
    const std::string pdf = dir / "in.pdf";
    pdftest::writeCairoPdf(pdf, {framedPage(300, 200), framedPage(200, 400)});
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "in.dxf", dir / "no-such.ini"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::vector<std::string>{"in.dxf", "in.pdf"}));
    EXPECT_EQ(probeDxf(dir / "in.dxf").OfType("LWPOLYLINE").size(), 2u);
}

TEST_F(Pdf2Cad, OptionalContentGroupsBecomeLayers)
{
    TempDir dir;
    const std::string pdf = dir / "layers.pdf";
    const std::string content = "1 w 0 0 0 RG 10 10 m 100 10 l S "
                                "/OC /oc1 BDC 10 20 m 100 20 l S EMC "
                                "/OC /oc2 BDC 10 30 m 100 30 l S EMC";
    pdftest::WriteFile(pdf, pdftest::assemblePdf({
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] "
        "/D << /Order [5 0 R 6 0 R] /OFF [6 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R "
        "/Resources << /Properties << /oc1 5 0 R /oc2 6 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /OCG /Name (Walls) >>",
        "<< /Type /OCG /Name (Hidden notes) >>",
    }));
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "layers.dxf", settings(dir, "multipagedxf(ADDH)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const DxfProbe probe = probeDxf(dir / "layers.dxf");
    EXPECT_EQ(probe.auditErrors, 0);
    ASSERT_TRUE(probe.layersOn.count("Walls"));
    ASSERT_TRUE(probe.layersOn.count("Hidden_notes"));
    EXPECT_TRUE(probe.layersOn.at("Walls"));
    EXPECT_FALSE(probe.layersOn.at("Hidden_notes")) << "a group hidden in the PDF starts off";
    std::map<double, std::string> layerAtHeight;
    for (const auto& line : probe.OfType("LINE"))
        layerAtHeight[std::round(line.numbers[1] / kMm)] = line.layer;
    EXPECT_EQ(layerAtHeight, (std::map<double, std::string>{{10, "0"}, {20, "Walls"}, {30, "Hidden_notes"}}));
}

struct BadInput {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string says;
};

TEST_F(Pdf2Cad, UnconvertibleInputsFailWithAReasonAndNoFile)
{
    const std::vector<BadInput> cases = {
        {"missing", [](const std::string&) {}, "cannot read"},
        {"garbage", [](const std::string& p) { pdftest::WriteFile(p, std::string(5000, '\x01')); }, "PDF"},
        {"locked",
            [](const std::string& p) {
                pdftest::writeCairoPdf(p + ".plain", {{kW, kH, drawSheet}});
                pdftest::encryptPdf(p + ".plain", p, "secret", "owner");
            },
            "password"},
        {"images only", [](const std::string& p) { pdftest::writeImageOnlyPdf(p); }, "no vector"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directory(dir / "out");
        const std::string pdf = dir / "in.pdf";
        c.make(pdf);
        const auto run = runProgram(kPdf2Cad, {pdf, dir / "out/in.dxf", settings(dir, "multipagedxf(SINGLE)")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        EXPECT_TRUE(FileNamesIn(dir / "out").empty());
    }
}

TEST_F(Pdf2Cad, NeverWritesOverItsInput)
{
    TempDir dir;
    const std::string pdf = dir / "plan.dxf"; // a PDF under the output's name
    pdftest::writeCairoPdf(pdf, {{kW, kH, drawSheet}});
    const std::string before = pdftest::ReadFile(pdf);
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "./plan.dxf", settings(dir, "multipagedxf(ADDH)")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("would replace the input"), std::string::npos) << run.stderrText;
    EXPECT_EQ(pdftest::ReadFile(pdf), before);
}

TEST_F(Pdf2Cad, RepairableAndOwnerLockedInputsConvert)
{
    const std::vector<BadInput> cases = {
        {"owner password only",
            [](const std::string& p) {
                pdftest::writeCairoPdf(p + ".plain", {{kW, kH, drawSheet}});
                pdftest::encryptPdf(p + ".plain", p, "", "owner");
            },
            ""},
        {"broken cross-reference table",
            [](const std::string& p) {
                pdftest::writeCairoPdf(p + ".plain", {{kW, kH, drawSheet}});
                std::string bytes = pdftest::ReadFile(p + ".plain");
                bytes.replace(bytes.rfind("startxref"), std::string::npos, "startxref\n999999\n%%EOF\n");
                pdftest::WriteFile(p, bytes);
            },
            ""},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "in.pdf";
        c.make(pdf);
        const auto run = runProgram(kPdf2Cad, {pdf, dir / "in.dxf", settings(dir, "multipagedxf(ADDH)")});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        const DxfProbe probe = probeDxf(dir / "in.dxf");
        EXPECT_EQ(probe.auditErrors, 0);
        EXPECT_EQ(probe.OfType("CIRCLE").size(), 1u);
    }
}

} // namespace

// The white rectangle of the page's size that PDF writers lay under everything
// is paper, not a hatch; white fills of other sizes and fills of other
// colours stay. (A page-sized fill over content cannot be made here: the PDF
// library drops whatever an opaque page-sized fill covers.)
TEST_F(Pdf2Cad, OnlyThePagesOwnWhiteBackgroundIsNoHatch)
{
    auto fill = [](cairo_t* cr, double grey, double x, double y, double w, double h) {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    auto line = [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_move_to(cr, 50, 50);
        cairo_line_to(cr, 350, 50);
        cairo_stroke(cr);
    };
    struct Case {
        const char* what;
        std::function<void(cairo_t*)> draw;
        std::vector<long> hatchColours;
    } const cases[] = {
        {"white page under a line", [&](cairo_t* cr) { fill(cr, 1, 0, 0, kW, kH); line(cr); }, {}},
        {"white page under a grey box",
         [&](cairo_t* cr) { fill(cr, 1, 0, 0, kW, kH); fill(cr, 0.5, 250, 80, 50, 40); },
         {0x808080}},
        {"grey page", [&](cairo_t* cr) { fill(cr, 0.5, 0, 0, kW, kH); line(cr); }, {0x808080}},
        {"smaller white box", [&](cairo_t* cr) { fill(cr, 1, 10, 10, 100, 80); line(cr); }, {0xFFFFFF}},
    };
    TempDir dir;
    std::vector<pdftest::PdfPage> pages;
    for (const Case& c : cases)
        pages.push_back({kW, kH, c.draw});
    const std::string pdf = dir / "fills.pdf";
    pdftest::writeCairoPdf(pdf, pages);
    const auto run = runProgram(kPdf2Cad, {pdf, dir / "fills.dxf", settings(dir, "multipagedxf(SINGLE)")});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = i == 0 ? "fills.dxf" : "fills_" + std::to_string(i + 1) + ".dxf";
        const DxfProbe probe = probeDxf(dir / name);
        ASSERT_TRUE(probe.read) << cases[i].what;
        std::vector<long> colours;
        for (const ProbedEntity& h : probe.OfType("HATCH"))
            colours.push_back(h.rgb == 0x7F7F7F ? 0x808080 : h.rgb); // grey rounds either way
        EXPECT_EQ(colours, cases[i].hatchColours) << cases[i].what;
    }
}
