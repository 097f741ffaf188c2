#pragma once
#include "cad/Block.h"
#include "cad/Tables.h"
#include "cad/Version.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

// One header variable ($NAME) with its groups.
struct HeaderVar {
    std::string name;
    Tags values;
};

// A non-graphical object from the OBJECTS section (dictionaries, layouts,
// groups, image definitions, ...) kept raw: every group after the name.
struct Object {
    std::string dxfName;
    Handle handle = 0; // group 5 (105 for DIMASSOC-like objects), also inside tags
    Handle owner = 0;  // first 330 outside app data, also inside tags
    Tags tags;
};

// A CLASSES entry, raw (groups 1, 2, 3, 90, 91, 280, 281).
struct ClassDef {
    Tags tags;
};

// A whole section the model does not know (kept raw, written where possible).
struct RawSection {
    std::string name;
    Tags tags;
};

// An object or entity a DWG reader could not decode, as its file stored it (size, bits,
// CRC): a DWG of the same version can carry it on unchanged. No DXF group holds it.
struct StoredDwgObject {
    Version version = Version::AC1032; // of the file it came from
    std::string dxfName;
    Handle handle = 0;
    Handle owner = 0; // the block record of an entity
    bool entity = false;
    Handle after = 0;      // an entity: the one before it in its block (0: the first)
    Handle dictionary = 0; // the dictionary that names it (0: none), by this entry
    std::string entry;
    bool hardOwned = false;
    std::vector<unsigned char> bytes;
};

struct Drawing {
    Version version = Version::AC1032;  // as read ($ACADVER)
    std::string codepage = "ANSI_1252"; // $DWGCODEPAGE as read; texts in the model are UTF-8
    std::vector<HeaderVar> header;      // in file order, $ACADVER included
    std::vector<ClassDef> classes;
    Tables tables;
    std::vector<Block> blocks; // *Model_Space and *Paper_Space always present after reading
    std::vector<Object> objects;
    std::vector<RawSection> otherSections;  // THUMBNAILIMAGE, ACDSDATA, ...
    std::vector<StoredDwgObject> storedDwg; // a DWG source's undecoded objects

    // Header access; Set replaces the values or appends the variable.
    const HeaderVar* FindHeader(std::string_view name) const;
    void SetHeader(std::string_view name, Tags values);

    Block* FindBlock(std::string_view name); // case-insensitive
    const Block* FindBlock(std::string_view name) const;
    Block& ModelSpace();               // created when absent
    Block& PaperSpace();               // created when absent
    Block& AddBlock(std::string name); // appended; no check for duplicates

    // Highest handle in use + 1 (from every object in the model).
    Handle NextHandle() const;
};

// Count of entities per DXF name in model and paper space (tests, reports).
std::vector<std::pair<std::string, std::size_t>> CountEntities(const Drawing& d);

} // namespace cad
