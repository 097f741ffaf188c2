#include "Pdf2Cad.h"

#include "CadBuilder.h"
#include "pdfsupport/SameFile.h"

#include <cad/DxfWriter.h>

#include <filesystem>
#include <system_error>

namespace pdf2cad {
namespace {

// AutoCAD 2013 DXF: true colours and lineweights, read by every current program.
const cad::DxfWriteOptions kWriteOptions{cad::Version::AC1027, false};

void removeAll(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

} // namespace

std::vector<cad::Drawing> buildDrawings(const PdfContent& content, MultiPageMode mode)
{
    std::vector<cad::Drawing> drawings;
    if (mode == MultiPageMode::SingleFiles) {
        for (const PageGraphics& page : content.pages) {
            drawings.emplace_back();
            CadBuilder(drawings.back(), content.hiddenLayers).addPage(page, {0, 0});
        }
        return drawings;
    }
    drawings.emplace_back();
    CadBuilder builder(drawings.back(), content.hiddenLayers);
    double x = 0;
    for (const PageGraphics& page : content.pages) {
        builder.addPage(page, {x, 0});
        x += page.widthMm + kPageGapMm;
    }
    return drawings;
}

std::string drawingPath(const std::string& outputPath, int index)
{
    if (index == 0)
        return outputPath;
    const std::filesystem::path path(outputPath);
    std::string name = path.stem().string() + "_" + std::to_string(index + 1) + path.extension().string();
    return (path.parent_path() / name).string();
}

bool convertPdfToDxf(const std::string& inputPath, const std::string& outputPath, MultiPageMode mode, std::string& error)
{
    pdfsupport::Context context;
    pdfsupport::PdfDocument doc(context);
    if (!doc.open(inputPath, error))
        return false;
    PdfContent content;
    if (!readPdfContent(doc, content, error))
        return false;
    if (!content.HasVectors()) {
        error = "the PDF holds no vector graphics or text to convert (only images or empty pages)";
        return false;
    }
    const std::vector<cad::Drawing> drawings = buildDrawings(content, mode);
    for (size_t i = 0; i < drawings.size(); ++i)
        if (pdfsupport::sameFile(inputPath, drawingPath(outputPath, int(i)))) {
            error = "the output " + drawingPath(outputPath, int(i)) + " would replace the input";
            return false;
        }
    std::vector<std::string> written;
    for (size_t i = 0; i < drawings.size(); ++i) {
        const std::string path = drawingPath(outputPath, int(i));
        const cad::Status status = cad::WriteDxf(drawings[i], path, kWriteOptions);
        if (!status) {
            removeAll(written);
            error = "cannot write " + path + ": " + status.message;
            return false;
        }
        written.push_back(path);
    }
    return true;
}

} // namespace pdf2cad
