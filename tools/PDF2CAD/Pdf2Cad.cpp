#include "Pdf2Cad.h"

#include "CadBuilder.h"
#include "PageReader.h"
#include "StagedOutputs.h"
#include "outputfile/SameFile.h"

#include <cad/DxfWriter.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace pdf2cad {
namespace {

// AutoCAD 2013 DXF: true colours and lineweights, read by every current program.
const cad::DxfWriteOptions kWriteOptions{cad::Version::AC1027, false};

// The horizontal reach of a page: its own width, widened by whatever of its content
// lies past its left or right edge (partly clipped paths and text keep their whole
// geometry), so that pages put side by side never overlap.
std::pair<double, double> HorizontalReach(const PageGraphics& page) {
    double lo = 0, hi = page.widthMm;
    auto take = [&](const Point& p) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    };
    for (const Shape& shape : page.shapes)
        for (const SubPath& sub : shape.subpaths) {
            take(sub.start);
            for (const Segment& seg : sub.segments) {
                take(seg.to);
                if (seg.cubic) { // the control points hold the curve between them
                    take(seg.c1);
                    take(seg.c2);
                }
            }
        }
    for (const TextRun& text : page.texts) {
        // A rotated run may rise or fall by its height on either side of its baseline.
        take({std::min(text.origin.x, text.end.x) - text.heightMm, 0});
        take({std::max(text.origin.x, text.end.x) + text.heightMm, 0});
    }
    return {lo, hi};
}

} // namespace

bool ConvertDocument(const pdfsupport::PdfDocument& doc, MultiPageMode mode,
                     const DrawingSink& sink, std::string& error) {
    const std::vector<std::string> hidden = ShowAllLayers(doc);
    cad::Drawing sheet; // all pages, side by side
    CadBuilder SheetBuilder(sheet, hidden);
    double x = 0;
    bool anyVectors = false;
    for (int i = 0; i < doc.PageCount(); ++i) {
        PageGraphics page;
        if (!ReadPage(doc, i, page, error))
            return false;
        anyVectors = anyVectors || page.HasVectors();
        if (mode == MultiPageMode::SingleFiles) {
            cad::Drawing drawing;
            CadBuilder(drawing, hidden).AddPage(page, {0, 0});
            if (!sink(drawing, i, error))
                return false;
        } else {
            const auto [lo, hi] = HorizontalReach(page);
            SheetBuilder.AddPage(page, {x - lo, 0});
            x += (hi - lo) + kPageGapMm;
        }
    }
    if (!anyVectors) {
        error = "the PDF holds no vector graphics or text to convert (only images or empty pages)";
        return false;
    }
    return mode == MultiPageMode::SingleFiles || sink(sheet, 0, error);
}

std::string DrawingPath(const std::string& outputPath, int index) {
    if (index == 0)
        return outputPath;
    const std::filesystem::path path(outputPath);
    std::string name =
        path.stem().string() + "_" + std::to_string(index + 1) + path.extension().string();
    return (path.parent_path() / name).string();
}

bool ConvertPdfToDxf(const std::string& inputPath, const std::string& outputPath,
                     MultiPageMode mode, std::string& error) {
    pdfsupport::Context context;
    pdfsupport::PdfDocument doc(context);
    if (!doc.Open(inputPath, error))
        return false;
    const int files = mode == MultiPageMode::SingleFiles ? doc.PageCount() : 1;
    for (int i = 0; i < files; ++i)
        if (outputfile::SameFile(inputPath, DrawingPath(outputPath, i))) {
            error = "the output " + DrawingPath(outputPath, i) + " would replace the input";
            return false;
        }
    StagedOutputs outputs;
    const bool ok = ConvertDocument(
        doc, mode,
        [&](const cad::Drawing& drawing, int index, std::string& why) {
            const std::string path = DrawingPath(outputPath, index);
            std::string bytes;
            const cad::Status status = cad::WriteDxfToString(drawing, bytes, kWriteOptions);
            if (!status) {
                why = "cannot write " + path + ": " + status.message;
                return false;
            }
            return outputs.Stage(path, bytes, why);
        },
        error);
    return ok && outputs.Commit(error);
}

} // namespace pdf2cad
