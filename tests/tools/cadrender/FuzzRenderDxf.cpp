// Any bytes read as DXF, walked and painted: the renderer must neither crash
// nor hang on what the reader lets through.
#include <cad/DxfReader.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cad::Drawing d;
    if (!cad::ReadDxfBuffer(reinterpret_cast<const char*>(data), size, d)) return 0;
    static cadrender::PangoMeasurer measurer;
    for (bool dark : {false, true}) {
        cadrender::RenderOptions opt{dark, !dark};
        cadrender::Scene scene = cadrender::RenderModelSpace(d, measurer, opt);
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
        cairo_t* cr = cairo_create(img);
        cadrender::PaintScene(cr, scene, cadrender::FitToPage(scene.extents, 64, 48, 2), opt);
        cairo_destroy(cr);
        cairo_surface_destroy(img);
    }
    return 0;
}
