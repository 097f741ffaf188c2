#include "DrawRun.h"

#include "ImageType.h"
#include "OutputPattern.h"
#include "PagePlan.h"
#include "PageRenderer.h"
#include "pdfsupport/AtomicFile.h"
#include "pdfsupport/PdfDocument.h"
#include "pdfsupport/SameFile.h"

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

bool drawPage(fz_context* ctx, fz_page* page, ImageType type, const PagePlan& plan, int bandHeight,
              pdfsupport::AtomicFile& file, std::string& error) {
    if (type == ImageType::Svg)
        return renderSvg(ctx, page, plan, file.tempPath(), error);
    auto sink = makeSink(type, ctx, file.tempPath());
    return renderRaster(ctx, page, plan, bandHeight, *sink, error);
}

// A writer's reason names the file it opened, the unnamed one behind /proc/self/fd: the
// user needs to read the name the image was to get.
std::string namingFinal(std::string error, const pdfsupport::AtomicFile& file) {
    const std::string& temp = file.tempPath();
    for (size_t at = error.find(temp); !temp.empty() && at != std::string::npos;
         at = error.find(temp, at + file.finalPath().size()))
        error.replace(at, temp.size(), file.finalPath());
    return error;
}

} // namespace

bool drawDocument(const DrawOptions& options, std::string& error) {
    const std::string ext = patternExtension(options.outputPattern);
    const auto type = imageTypeFromExtension(ext);
    if (!type) {
        error = "unsupported image type \"" + ext + "\" (png, jpg, bmp, tiff, wmf, gif or svg)";
        return false;
    }
    const std::string folder = folderOf(options.outputPattern);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the output folder " + folder + " does not exist";
        return false;
    }

    pdfsupport::Context context;
    fz_context* ctx = context.get();
    pdfsupport::PdfDocument doc(context);
    if (!doc.open(options.input, error))
        return false;

    // Every page is measured before anything is written, so that a size the
    // type cannot hold refuses the whole run instead of leaving some pages.
    std::vector<PagePlan> plans;
    for (int i = 0; i < doc.pageCount(); ++i) {
        fz_page* page = doc.loadPage(i, error);
        if (!page)
            return false;
        PageHandle handle{ctx, page};
        fz_rect bounds;
        if (!pdfsupport::pageBounds(ctx, page, bounds, error))
            return false;
        if (pdfsupport::sameFile(options.input,
                                 pagePath(options.outputPattern, i + 1, doc.pageCount()))) {
            error = "the image of page " + std::to_string(i + 1) + " would replace the input";
            return false;
        }
        plans.push_back(fitPage(bounds, options.width, options.height));
        const std::string refusal = sizeRefusal(*type, plans.back().width(), plans.back().height());
        if (!refusal.empty()) {
            error = "page " + std::to_string(i + 1) + ": " + refusal;
            return false;
        }
    }

    // Every page gets its name only once all are drawn: a failed page leaves no image of
    // the run, and costs no older file of a page's name.
    std::vector<std::unique_ptr<pdfsupport::AtomicFile>> files;
    for (int i = 0; i < doc.pageCount(); ++i) {
        fz_page* page = doc.loadPage(i, error);
        if (!page)
            return false;
        PageHandle handle{ctx, page};
        files.push_back(std::make_unique<pdfsupport::AtomicFile>(
            pagePath(options.outputPattern, i + 1, doc.pageCount())));
        if (!drawPage(ctx, page, *type, plans[size_t(i)], options.bandHeight, *files.back(),
                      error)) {
            error = "page " + std::to_string(i + 1) + ": " + namingFinal(error, *files.back());
            return false;
        }
    }
    // A name held by a folder would fail halfway, after earlier pages were replaced.
    for (const auto& file : files)
        if (std::filesystem::is_directory(file->finalPath())) {
            error = "cannot write " + file->finalPath() + ": a folder has that name";
            return false;
        }
    for (const auto& file : files)
        if (!file->commit(error)) {
            error = namingFinal(error, *file);
            return false;
        }
    return true;
}

} // namespace mudraw
