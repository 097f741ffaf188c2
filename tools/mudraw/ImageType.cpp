#include "ImageType.h"

#include "BmpSink.h"
#include "GifSink.h"
#include "JpegSink.h"
#include "PngSink.h"
#include "TiffSink.h"
#include "WmfSink.h"

namespace mudraw {

std::optional<ImageType> ImageTypeFromExtension(const std::string& ext) {
    if (ext == "png")
        return ImageType::Png;
    if (ext == "jpg" || ext == "jpeg")
        return ImageType::Jpg;
    if (ext == "bmp")
        return ImageType::Bmp;
    if (ext == "tiff" || ext == "tif")
        return ImageType::Tiff;
    if (ext == "wmf")
        return ImageType::Wmf;
    if (ext == "gif")
        return ImageType::Gif;
    if (ext == "svg")
        return ImageType::Svg;
    return std::nullopt;
}

std::string SizeRefusal(ImageType type, int width, int height) {
    switch (type) {
    case ImageType::Jpg:
        return JpegSink::Refusal(width, height);
    case ImageType::Bmp:
        return BmpSink::Refusal(width, height);
    case ImageType::Wmf:
        return WmfSink::Refusal(width, height);
    case ImageType::Gif:
        return GifSink::Refusal(width, height);
    case ImageType::Png:
    case ImageType::Tiff:
    case ImageType::Svg:
        break;
    }
    return {};
}

std::unique_ptr<ImageSink> MakeSink(ImageType type, fz_context* ctx, const std::string& path) {
    switch (type) {
    case ImageType::Png:
        return std::make_unique<PngSink>(ctx, path);
    case ImageType::Jpg:
        return std::make_unique<JpegSink>(path);
    case ImageType::Bmp:
        return std::make_unique<BmpSink>(path);
    case ImageType::Tiff:
        return std::make_unique<TiffSink>(path);
    case ImageType::Wmf:
        return std::make_unique<WmfSink>(path);
    case ImageType::Gif:
        return std::make_unique<GifSink>(path);
    case ImageType::Svg:
        break;
    }
    return nullptr;
}

} // namespace mudraw
