#pragma once

#include "ImageSink.h"
#include "pdfsupport/Fitz.h"

#include <memory>
#include <optional>
#include <string>

namespace mudraw {

enum class ImageType { Png, Jpg, Bmp, Tiff, Wmf, Gif, Svg };

// The type named by an output extension ("jpeg" and "tif" included).
std::optional<ImageType> ImageTypeFromExtension(const std::string& ext);

// Why `type` cannot hold a width x height image, "" when it can.
std::string SizeRefusal(ImageType type, int width, int height);

// The banded encoder of a raster type writing to `path` (null for svg).
std::unique_ptr<ImageSink> MakeSink(ImageType type, fz_context* ctx, const std::string& path);

} // namespace mudraw
