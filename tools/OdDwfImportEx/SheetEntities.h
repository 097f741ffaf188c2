#pragma once
#include "ImageAttach.h"
#include "SheetMapping.h"
#include "cad/Entity.h"
#include "dwf/W2dStream.h"
#include <functional>
#include <map>
#include <memory>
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

// Turns primitives into entities as a stream hands them on (its reader's sink), so
// that a stream is never held whole beside what it becomes. Texts that the stream
// marks as one paragraph become one MTEXT, across batches.
class EntityBuilder {
  public:
    // `expected`: the primitives to come, when known (the entities get their room once).
    EntityBuilder(const SheetMapping& map, const LayerNamer& layerOf, std::size_t expected = 0);
    ~EntityBuilder();
    EntityBuilder(const EntityBuilder&) = delete;
    EntityBuilder& operator=(const EntityBuilder&) = delete;

    // Takes the batch's primitives (pictures are moved out of them).
    void Take(std::vector<dwf::w2d::Primitive>& batch);
    // What they became, an open paragraph's texts each on its own.
    SheetEntities Finish();

  private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// All of a read stream's primitives at once.
SheetEntities BuildEntities(dwf::w2d::Stream stream, const SheetMapping& map,
                            const LayerNamer& layerOf);

// The nearest DXF line weight (1/100 mm) to a width in millimetres.
int NearestLineweight(double mm);

} // namespace dwfimport
