#include "Pdf2Cad.h"

#include "CadBuilder.h"
#include "PageReader.h"
#include "StagedOutputs.h"
#include "pdfsupport/SameFile.h"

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
std::pair<double, double> horizontalReach(const PageGraphics& page) {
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

bool convertDocument(const pdfsupport::PdfDocument& doc, MultiPageMode mode,
                     const DrawingSink& sink, std::string& error) {
    const std::vector<std::string> hidden = showAllLayers(doc);
    cad::Drawing sheet; // all pages, side by side
    CadBuilder sheetBuilder(sheet, hidden);
    double x = 0;
    bool anyVectors = false;
    for (int i = 0; i < doc.pageCount(); ++i) {
        PageGraphics page;
        if (!readPage(doc, i, page, error))
            return false;
        anyVectors = anyVectors || page.HasVectors();
        if (mode == MultiPageMode::SingleFiles) {
            cad::Drawing drawing;
            CadBuilder(drawing, hidden).addPage(page, {0, 0});
            if (!sink(drawing, i, error))
                return false;
        } else {
            const auto [lo, hi] = horizontalReach(page);
            sheetBuilder.addPage(page, {x - lo, 0});
            x += (hi - lo) + kPageGapMm;
        }
    }
    if (!anyVectors) {
        error = "the PDF holds no vector graphics or text to convert (only images or empty pages)";
        return false;
    }
    return mode == MultiPageMode::SingleFiles || sink(sheet, 0, error);
}

std::string drawingPath(const std::string& outputPath, int index) {
    if (index == 0)
        return outputPath;
    const std::filesystem::path path(outputPath);
    std::string name =
        path.stem().string() + "_" + std::to_string(index + 1) + path.extension().string();
    return (path.parent_path() / name).string();
}

bool convertPdfToDxf(const std::string& inputPath, const std::string& outputPath,
                     MultiPageMode mode, std::string& error) {
    pdfsupport::Context context;
    pdfsupport::PdfDocument doc(context);
    if (!doc.open(inputPath, error))
        return false;
    const int files = mode == MultiPageMode::SingleFiles ? doc.pageCount() : 1;
    for (int i = 0; i < files; ++i)
        if (pdfsupport::sameFile(inputPath, drawingPath(outputPath, i))) {
            error = "the output " + drawingPath(outputPath, i) + " would replace the input";
            return false;
        }
    StagedOutputs outputs;
    const bool ok = convertDocument(
        doc, mode,
        [&](const cad::Drawing& drawing, int index, std::string& why) {
            const std::string path = drawingPath(outputPath, index);
            const std::string staged = outputs.stage(path, why);
            if (staged.empty())
                return false;
            const cad::Status status = cad::WriteDxf(drawing, staged, kWriteOptions);
            if (!status) {
                why = "cannot write " + path + ": " + status.message;
                return false;
            }
            return true;
        },
        error);
    return ok && outputs.commit(error);
}

} // namespace pdf2cad
