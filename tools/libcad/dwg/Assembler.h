#pragma once
#include <unordered_map>
#include <vector>

#include "Classes.h"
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
    std::vector<DwgObject> objects;                // object-map order
    std::unordered_map<uint64_t, size_t> byHandle; // handle -> index into objects
};

// Builds the drawing model: names for handles, tables, blocks with their
// entities, polyline vertices and insert attributes, raw objects.
void Assemble(DecodedFile& f, Drawing& out, ReadReport& report);

} // namespace cad::dwg
