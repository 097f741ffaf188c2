#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include "dwf/W2dStream.h"
#include <map>
#include <string>
#include <vector>

namespace dwfimport {

// A raster of a sheet, placed: its IMAGE (insertion, pixel vectors, size) and
// the block that takes it ("" model space).
struct PlacedImage {
    std::string block;
    cad::Entity entity; // holds a cad::Image without its definition yet
    dwf::w2d::Image image;
};

// Writes each raster beside `output` as <stem>_N.png and adds IMAGE entities
// with their definitions to `d` (through a DXF round trip, which gives the
// drawing its dictionaries first). `written` gets the pictures' paths, so
// that a failure later can take them back; `leftOut` what no picture became.
cad::Status AttachImages(cad::Drawing& d, const std::vector<PlacedImage>& images,
                         const std::string& output, std::vector<std::string>& written,
                         std::map<std::string, std::size_t>& leftOut);

} // namespace dwfimport
