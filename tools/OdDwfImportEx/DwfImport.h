#pragma once
#include "ImageAttach.h"
#include "cad/Drawing.h"
#include "dwf/DwfReader.h"
#include "dwf/W2dStream.h"
#include <map>
#include <string>
#include <vector>

namespace dwfimport {

// One sheet with what its streams say of themselves, read through a sink that keeps
// no primitives (in the order of the sheet's streams); the import reads each stream
// again from the sheet's bytes to build it.
struct ReadSheet {
    const dwf::Sheet* sheet = nullptr;
    std::vector<dwf::w2d::Stream> streams;
};

// What the import could not take over, for the program's note.
struct ImportReport {
    std::vector<std::string> breaks;            // streams that broke off, and where
    std::map<std::string, std::size_t> leftOut; // by what it was
    std::vector<PlacedImage> images;            // rasters, still to be attached
    std::size_t sheets = 0, entities = 0;
};

// Every sheet's streams become entities: the first sheet in model space, each
// further one in a block named after its title, inserted to the right of the
// one before, a tenth of the first sheet's width apart.
void ImportSheets(const std::vector<ReadSheet>& sheets, const std::string& fallbackTitle,
                  cad::Drawing& out, ImportReport& report);

// A block or layer name the drawing formats accept.
std::string CleanName(const std::string& name, const std::string& fallback);

} // namespace dwfimport
