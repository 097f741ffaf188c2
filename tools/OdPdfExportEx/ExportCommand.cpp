#include "ExportCommand.h"
#include "PageSource.h"
#include <cad/ReadDrawing.h>
#include <cad/proxy/GraphicsDamage.h>
#include <cadrender/CairoDevice.h>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <outputfile/AtomicFile.h>
#include <outputfile/SameFile.h>

namespace odpdf {

namespace {
bool EqualNoCase(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

bool ParseNumber(const std::string& s, double lo, double hi, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Largest page we write: 200 000 points (about 70 m) on a side.
constexpr double kMaxPage = 200000;
} // namespace

bool ParseExportCommand(const std::vector<std::string>& args, ExportCommand& cmd,
                        std::string& error) {
    // Input and output come first and are paths whatever they look like ("-plan.dxf").
    std::vector<std::string> positional(args.begin(),
                                        args.begin() + std::min<size_t>(2, args.size()));
    for (size_t i = positional.size(); i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        double num = 0;
        if (a == "--outputcolor") {
            if (EqualNoCase(v, "GrayClr") || EqualNoCase(v, "Gray"))
                cmd.render.gray = true;
            else if (!EqualNoCase(v, "TrueClr") && !EqualNoCase(v, "Color")) {
                error = "unknown --outputcolor value '" + v + "'";
                return false;
            }
        } else if (a == "--bkcolor") {
            if (EqualNoCase(v, "black"))
                cmd.render.darkBackground = true;
            else if (EqualNoCase(v, "white"))
                cmd.render.darkBackground = false;
            else {
                error = "unknown --bkcolor value '" + v + "' (black or white)";
                return false;
            }
        } else if (a == "--paper") {
            if (!EqualNoCase(v, "Custom")) {
                error = "unknown --paper value '" + v + "' (Custom)";
                return false;
            }
        } else if (a == "--paper-width" || a == "--paper-height") {
            if (!ParseNumber(v, 1, kMaxPage, num)) {
                error = "bad " + a + " '" + v + "' (1 to 200000 points)";
                return false;
            }
            (a == "--paper-width" ? cmd.page.width : cmd.page.height) = num;
        } else if (a == "--geom-res" || a == "--color-res" || a == "--bw-res") {
            if (!ParseNumber(v, 1, 100000, num)) {
                error = "bad " + a + " '" + v + "'";
                return false;
            }
            (a == "--geom-res"    ? cmd.geomRes
             : a == "--color-res" ? cmd.colorRes
                                  : cmd.bwRes) = int(num);
        } else if (a == "--color-policy") {
            if (EqualNoCase(v, "Gray"))
                cmd.render.gray = true;
            else if (!EqualNoCase(v, "AsIs")) {
                error = "unknown --color-policy value '" + v + "' (AsIs or Gray)";
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (positional.size() != 2) {
        error = "usage: OdPdfExportEx.exe <input> <output.pdf> [--outputcolor GrayClr] [--bkcolor "
                "black] "
                "[--paper Custom --paper-width W --paper-height H] [--geom-res R --color-res R "
                "--bw-res R] "
                "[--color-policy AsIs|Gray]";
        return false;
    }
    cmd.input = positional[0];
    cmd.output = positional[1];
    if (cmd.input.empty() || cmd.output.empty()) {
        error = "input and output paths must not be empty";
        return false;
    }
    return true;
}

int RunExportCommand(const ExportCommand& cmd, std::string& error, std::string& note) {
    note.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cmd.input, ec)) {
        error = "input file not found: " + cmd.input;
        return 1;
    }
    if (outputfile::SameFile(cmd.input, cmd.output)) {
        error = "output would overwrite the input: " + cmd.output;
        return 2;
    }
    cad::Drawing drawing;
    cad::ReadNotes notes;
    if (cad::Status s = cad::ReadDrawingFile(cmd.input, drawing, notes); !s) {
        error = s.message;
        return 1;
    }

    cadrender::PangoMeasurer measurer;
    const PageSource page = ChoosePageSource(drawing, measurer, cmd.render);
    note = cad::DescribeDamage(notes);
    if (const std::string graphics = cad::proxy::DescribeDamagedGraphics(drawing);
        !graphics.empty())
        note += (note.empty() ? "" : "; ") + graphics;
    if (page.walk.outline.overBudget)
        note += std::string(note.empty() ? "" : "; ") +
                cadrender::OverBudgetNote(page.walk.outline.cut);

    // Readers never see half a PDF, and a failure leaves nothing behind. The space is
    // walked again onto the page rather than kept: the PDF surface holds the page already.
    outputfile::AtomicFile file(cmd.output);
    const auto draw = [&](cadrender::Device& out) {
        cadrender::DrawSpace(drawing, page.walk, measurer, cmd.render, out);
    };
    if (cad::Status s = cadrender::WritePdf(page.walk.outline.extents, draw, file.TempPath(),
                                            cmd.page, cmd.render);
        !s) {
        error = s.message;
        return 1;
    }
    if (!file.Commit(error))
        return 1;
    for (const std::string& line : PageNotes(drawing, page))
        note += (note.empty() ? "" : "; ") + line;
    return 0;
}

} // namespace odpdf
