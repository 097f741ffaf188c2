#include "DrawRun.h"

#include "ImageType.h"
#include "OutputPattern.h"
#include "PagePlan.h"
#include "PageRenderer.h"
#include "outputfile/AtomicFile.h"
#include "outputfile/SameFile.h"
#include "pdfsupport/PdfDocument.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace mudraw {
namespace {

// Closes a page however its rendering ends.
struct PageHandle {
    fz_context* ctx;
    fz_page* page;
    ~PageHandle() { fz_drop_page(ctx, page); }
};

bool DrawPage(fz_context* ctx, fz_page* page, ImageType type, const PagePlan& plan, int bandHeight,
              outputfile::AtomicFile& file, std::string& error) {
    if (type == ImageType::Svg)
        return RenderSvg(ctx, page, plan, file.TempPath(), error);
    auto sink = MakeSink(type, ctx, file.TempPath());
    return RenderRaster(ctx, page, plan, bandHeight, *sink, error);
}

// A writer's reason names the file it opened, the unnamed one behind /proc/self/fd: the
// user needs to read the name the image was to get.
std::string NamingFinal(std::string error, const outputfile::AtomicFile& file) {
    const std::string& temp = file.TempPath();
    for (size_t at = error.find(temp); !temp.empty() && at != std::string::npos;
         at = error.find(temp, at + file.FinalPath().size()))
        error.replace(at, temp.size(), file.FinalPath());
    return error;
}

} // namespace

bool DrawDocument(const DrawOptions& options, std::string& error) {
    const std::string ext = PatternExtension(options.outputPattern);
    const auto type = ImageTypeFromExtension(ext);
    if (!type) {
        error = "unsupported image type \"" + ext + "\" (png, jpg, bmp, tiff, wmf, gif or svg)";
        return false;
    }
    const std::string folder = FolderOf(options.outputPattern);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the output folder " + folder + " does not exist";
        return false;
    }

    pdfsupport::Context context;
    fz_context* ctx = context.Get();
    pdfsupport::PdfDocument doc(context);
    if (!doc.Open(options.input, error))
        return false;

    // Every page is measured before anything is written, so that a size the
    // type cannot hold refuses the whole run instead of leaving some pages.
    std::vector<PagePlan> plans;
    for (int i = 0; i < doc.PageCount(); ++i) {
        fz_page* page = doc.LoadPage(i, error);
        if (!page)
            return false;
        PageHandle handle{ctx, page};
        fz_rect bounds;
        if (!pdfsupport::PageBounds(ctx, page, bounds, error))
            return false;
        if (outputfile::SameFile(options.input,
                                 PagePath(options.outputPattern, i + 1, doc.PageCount()))) {
            error = "the image of page " + std::to_string(i + 1) + " would replace the input";
            return false;
        }
        plans.push_back(FitPage(bounds, options.width, options.height));
        const std::string refusal = SizeRefusal(*type, plans.back().Width(), plans.back().Height());
        if (!refusal.empty()) {
            error = "page " + std::to_string(i + 1) + ": " + refusal;
            return false;
        }
    }

    // Every page gets its name only once all are drawn: a failed page leaves no image of
    // the run, and costs no older file of a page's name.
    std::vector<std::unique_ptr<outputfile::AtomicFile>> files;
    for (int i = 0; i < doc.PageCount(); ++i) {
        fz_page* page = doc.LoadPage(i, error);
        if (!page)
            return false;
        PageHandle handle{ctx, page};
        files.push_back(std::make_unique<outputfile::AtomicFile>(
            PagePath(options.outputPattern, i + 1, doc.PageCount())));
        if (!DrawPage(ctx, page, *type, plans[size_t(i)], options.bandHeight, *files.back(),
                      error)) {
            error = "page " + std::to_string(i + 1) + ": " + NamingFinal(error, *files.back());
            return false;
        }
    }
    // A name held by a folder would fail halfway, after earlier pages were replaced.
    for (const auto& file : files)
        if (std::filesystem::is_directory(file->FinalPath())) {
            error = "cannot write " + file->FinalPath() + ": a folder has that name";
            return false;
        }
    for (const auto& file : files)
        if (!file->Commit(error)) {
            error = NamingFinal(error, *file);
            return false;
        }
    return true;
}

} // namespace mudraw
