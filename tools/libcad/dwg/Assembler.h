#pragma once
#include <unordered_map>
#include <vector>

#include "Classes.h"
#include "DecodedEntity.h"
#include "DwgObject.h"
#include "HeaderVars.h"
#include "cad/Drawing.h"
#include "cad/dwg/ReadDwg.h"

namespace cad::dwg {

// Everything decoded from one file, before it becomes a cad::Drawing.
struct DecodedFile {
    Version version = Version::Unknown;
    int codePage = 30;
    HeaderVars header;
    std::vector<ClassDef> classes;
    std::vector<DwgObject> objects;      // all but the entities, object-map order
    std::vector<DecodedEntity> entities; // object-map order
    EntityStage stage;                   // the entities' cad::Entity
    // Where the object of a handle is: an index into entities or into objects.
    struct Place {
        std::uint32_t index = 0;
        bool entity = false;
    };
    std::unordered_map<uint64_t, Place> byHandle;

    // A decoded object goes to its list; false when the map gave its handle already.
    bool Add(DwgObject&& o);
    DwgObject* FindObject(uint64_t h);
    DecodedEntity* FindEntity(uint64_t h);
};

// Builds the drawing model: names for handles, tables, blocks with their
// entities, polyline vertices and insert attributes, raw objects.
void Assemble(DecodedFile& f, Drawing& out, ReadReport& report);

} // namespace cad::dwg
