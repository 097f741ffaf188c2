#pragma once
#include "ImageAttach.h"
#include "SheetMapping.h"
#include "cad/Entity.h"
#include "dwf/W2dStream.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dwfimport {

// What a stream's primitives become: entities in drawing units on the layers
// that `layerOf` names, and what had no entity kind (by what it was).
struct SheetEntities {
    std::vector<cad::Entity> entities;
    std::vector<PlacedImage> images; // their pictures are written apart
    std::map<std::string, std::size_t> leftOut;
};

using LayerNamer = std::function<std::string(int w2dLayer)>;

SheetEntities BuildEntities(const dwf::w2d::Stream& stream, const SheetMapping& map,
                            const LayerNamer& layerOf);

// The nearest DXF line weight (1/100 mm) to a width in millimetres.
int NearestLineweight(double mm);

} // namespace dwfimport
