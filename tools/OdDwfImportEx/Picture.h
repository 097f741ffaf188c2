#pragma once
#include "dwf/W2dStream.h"
#include <cstdint>
#include <string>

namespace dwfimport {

// A stream's raster as PNG file bytes: PNG kept as it is; RGB, RGBA and
// colour-mapped pixels and JPEG encoded anew. Empty (with `why`) for the kinds
// that cannot be turned into a picture (bitonal fax codings, global indexes).
std::string PictureAsPng(const dwf::w2d::Image& image, std::string& why);

// The width and height a PNG's header gives; false when it is none.
bool PngSize(const std::string& png, std::uint32_t& width, std::uint32_t& height);

// RGBA pixels (top row first) as a PNG.
std::string EncodePng(std::uint32_t width, std::uint32_t height, const std::string& rgba);

} // namespace dwfimport
