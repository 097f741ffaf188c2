#include "Pdf2Cad.h"

#include "CadBuilder.h"
#include "PageReader.h"
#include "StagedOutputs.h"
#include "outputfile/SameFile.h"

#include <cad/DxfStreamWriter.h>

#include <algorithm>
#include <filesystem>
#include <limits>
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
class Reach {
  public:
    void Take(const Shape& shape) {
        for (const SubPath& sub : shape.subpaths) {
            Take(sub.start.x);
            for (const Segment& seg : sub.segments) {
                Take(seg.to.x);
                if (seg.cubic) { // the control points hold the curve between them
                    Take(seg.c1.x);
                    Take(seg.c2.x);
                }
            }
        }
    }
    void Take(const TextRun& text) {
        // A rotated run may rise or fall by its height on either side of its baseline.
        Take(std::min(text.origin.x, text.end.x) - text.heightMm);
        Take(std::max(text.origin.x, text.end.x) + text.heightMm);
    }
    double Low() const { return m_lo; }
    double High(const PageGraphics& page) const { return std::max(m_hi, page.widthMm); }

  private:
    void Take(double x) {
        m_lo = std::min(m_lo, x);
        m_hi = std::max(m_hi, x);
    }
    double m_lo = 0, m_hi = -std::numeric_limits<double>::infinity();
};

// Hands a page's shapes to the builder as they come and its texts after them, as the
// drawing lists them; notes the page's reach on the way when asked to.
class PageFeed : public PageConsumer {
  public:
    PageFeed(CadBuilder& builder, Reach* reach) : m_builder(builder), m_reach(reach) {}
    void TakeShape(const PageGraphics& page, const Shape& shape) override {
        if (m_reach)
            m_reach->Take(shape);
        m_builder.AddShape(page, shape);
    }
    void TakeText(const PageGraphics& page, const TextRun& text) override {
        if (m_reach)
            m_reach->Take(text);
        m_texts.push_back(text);
    }
    void Finish(const PageGraphics& page) {
        for (const TextRun& text : m_texts)
            m_builder.AddText(page, text);
        m_texts.clear();
    }

  private:
    CadBuilder& m_builder;
    Reach* m_reach;
    std::vector<TextRun> m_texts;
};

bool BuildPage(const pdfsupport::PdfDocument& doc, int index, CadBuilder& builder, Point offset,
               PageGraphics& page, Reach* reach, std::string& error) {
    builder.BeginPage(offset);
    PageFeed feed(builder, reach);
    if (!ReadPage(doc, index, page, feed, error))
        return false;
    feed.Finish(page);
    return true;
}

// The pages of one drawing: where each goes and what its tables, header and entity
// count are, as the first reading found them.
struct Plan {
    cad::Drawing drawing; // header and tables; no entities
    std::size_t entities = 0;
    std::vector<int> pages;
    bool sideBySide = false; // else the one page keeps its own origin
    std::vector<Point> offsets;
    bool anyVectors = false;
};

bool PlanDrawing(const pdfsupport::PdfDocument& doc, const std::vector<std::string>& hidden,
                 Plan& plan, std::string& error) {
    CadBuilder counter(plan.drawing, hidden, [&](cad::Entity&) { ++plan.entities; });
    double x = 0;
    Point pagesMax;
    for (int index : plan.pages) {
        PageGraphics page;
        Reach reach;
        if (!BuildPage(doc, index, counter, {0, 0}, page, &reach, error))
            return false;
        plan.anyVectors = plan.anyVectors || page.HasVectors();
        const Point offset{plan.sideBySide ? x - reach.Low() : 0, 0};
        plan.offsets.push_back(offset);
        pagesMax = {std::max(pagesMax.x, offset.x + page.widthMm),
                    std::max(pagesMax.y, offset.y + page.heightMm)};
        x += (reach.High(page) - reach.Low()) + kPageGapMm;
    }
    SetPagesExtent(plan.drawing, pagesMax);
    return true;
}

bool WriteDrawing(const pdfsupport::PdfDocument& doc, const std::vector<std::string>& hidden,
                  Plan& plan, int index, DrawingOutput& output, std::string& error) {
    std::ostream* out = output.Open(index, error);
    if (!out)
        return false;
    // Every kind PDF2CAD makes takes one handle, so the entities counted take as many.
    cad::DxfStreamWriter writer(*out, kWriteOptions);
    cad::Status status = writer.Begin(plan.drawing, plan.entities);
    CadBuilder builder(plan.drawing, hidden, [&](cad::Entity& e) {
        if (status)
            status = writer.Entity(std::move(e));
    });
    for (size_t i = 0; i < plan.pages.size() && status; ++i) {
        PageGraphics page;
        if (!BuildPage(doc, plan.pages[i], builder, plan.offsets[i], page, nullptr, error))
            return false;
    }
    if (status)
        status = writer.End();
    if (!status) {
        error = "cannot write the drawing: " + status.message;
        return false;
    }
    return output.Close(index, error);
}

} // namespace

bool ConvertDocument(const pdfsupport::PdfDocument& doc, MultiPageMode mode, DrawingOutput& output,
                     std::string& error) {
    const std::vector<std::string> hidden = ShowAllLayers(doc);
    // All pages side by side make one drawing, or each page one of its own.
    std::vector<std::vector<int>> drawings;
    for (int i = 0; i < doc.PageCount(); ++i) {
        if (mode == MultiPageMode::SingleFiles || drawings.empty())
            drawings.emplace_back();
        drawings.back().push_back(i);
    }
    bool anyVectors = false;
    std::vector<Plan> sheets;
    for (size_t d = 0; d < drawings.size(); ++d) {
        Plan plan;
        plan.pages = drawings[d];
        plan.sideBySide = mode == MultiPageMode::AddHorizontally;
        if (!PlanDrawing(doc, hidden, plan, error))
            return false;
        anyVectors = anyVectors || plan.anyVectors;
        // Side by side, nothing is written unless something is there to convert.
        if (mode == MultiPageMode::AddHorizontally && !anyVectors)
            break;
        if (!WriteDrawing(doc, hidden, plan, int(d), output, error))
            return false;
    }
    if (!anyVectors) {
        error = "the PDF holds no vector graphics or text to convert (only images or empty pages)";
        return false;
    }
    return true;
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
    // Each drawing goes to its staged file as it is written.
    struct Staged : DrawingOutput {
        Staged(const std::string& path) : outputPath(path) {}
        std::ostream* Open(int index, std::string& why) override {
            return files.Open(DrawingPath(outputPath, index), why);
        }
        bool Close(int, std::string& why) override { return files.Close(why); }
        const std::string& outputPath;
        StagedOutputs files;
    } outputs(outputPath);
    const bool ok = ConvertDocument(doc, mode, outputs, error);
    return ok && outputs.files.Commit(error);
}

} // namespace pdf2cad
