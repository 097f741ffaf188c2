#pragma once

#include "ImageSink.h"
#include "PagePlan.h"
#include "pdfsupport/Fitz.h"

#include <string>

namespace mudraw {

// Most bytes one band of pixels may take; a wider page gets fewer rows a band.
inline constexpr std::size_t kMaxBandBytes = std::size_t(256) << 20;

// Renders `page` band by band (`bandHeight` rows at most) into `sink`.
bool RenderRaster(fz_context* ctx, fz_page* page, const PagePlan& plan, int bandHeight,
                  ImageSink& sink, std::string& error);

// Writes `page` as SVG vectors, sized to the plan, to `path`.
bool RenderSvg(fz_context* ctx, fz_page* page, const PagePlan& plan, const std::string& path,
               std::string& error);

} // namespace mudraw
