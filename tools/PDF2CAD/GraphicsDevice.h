#pragma once

#include "PageGraphics.h"
#include "pdfsupport/Fitz.h"

namespace pdf2cad {

// A MuPDF device that hands the paths and text of one page run to `consumer`
// as they come and notes the page's size and layers in `out`. `PageBounds` is
// the page's box in the coordinates the page is run in; points are taken to
// millimetres with y upwards from its lower-left corner. The device is dropped
// with fz_drop_device.
fz_device* NewGraphicsDevice(fz_context* ctx, fz_rect PageBounds, PageGraphics& out,
                             PageConsumer& consumer);

// True when the device ran out of memory and its record is incomplete.
bool GraphicsDeviceFailed(fz_device* dev);

} // namespace pdf2cad
