#include "Palette.h"
#include <cstdlib>

namespace cadrender {

namespace {
Rgb FromPacked(std::int32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
} // namespace

Rgb BackgroundColor(const RenderOptions& opt) {
    return opt.darkBackground ? Rgb{0, 0, 0} : Rgb{1, 1, 1};
}

Rgb PaperColor(const cad::Color& c, const RenderOptions& opt) {
    Rgb rgb;
    int aci = std::abs(c.index);
    if (c.HasTrueColor())
        rgb = FromPacked(c.rgb);
    else if (aci == 7 || aci == 0 || aci > 255)
        rgb = opt.darkBackground ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
    else
        rgb = FromPacked(cad::AciToRgb(aci));
    if (opt.gray) {
        double lum = 0.299 * rgb.r + 0.587 * rgb.g + 0.114 * rgb.b;
        // On white paper the lightest colours would vanish: keep every grey at
        // least a little darker than the paper.
        if (!opt.darkBackground)
            lum *= 0.8;
        rgb = {lum, lum, lum};
    }
    return rgb;
}

} // namespace cadrender
