#pragma once
#include "cad/Color.h"
#include "cad/Handle.h"
#include "cad/Tag.h"
#include <string>
#include <vector>

namespace cad {

// Properties shared by every table record.
struct TableRecord {
    Handle handle = 0;
    Handle owner = 0; // the table (0: writer sets)
    std::string name;
    int flags = 0; // group 70 (16 xref-dependent, 32 resolved, 64 referenced)
    Tags appData, xdata;
    Tags extra; // groups the model does not hold, raw
};

struct Layer : TableRecord {
    Color color = Color::Index(7); // negative index: layer off
    std::string linetype = "Continuous";
    int lineweight = lineweight::Default;
    bool plot = true;
    std::string plotStyle; // raw handle text (390), empty: writer uses the default
    bool IsOff() const { return color.index < 0; }
    bool IsFrozen() const { return flags & 1; }
};

struct LinetypeElement {
    double length = 0; // dash (>0), gap (<0), dot (0)
    int type = 0;      // group 74: 0 plain, 2 text, 4 shape (+1 absolute rotation)
    int shape = 0;
    std::string styleHandle; // raw hex (340)
    double scale = 1, rotation = 0, offsetX = 0, offsetY = 0;
    std::string text;
};
struct Linetype : TableRecord {
    std::string description;
    double patternLength = 0;
    std::vector<LinetypeElement> elements;
};

struct TextStyle : TableRecord {
    double height = 0, widthFactor = 1, oblique = 0, lastHeight = 2.5;
    int generation = 0;
    std::string font = "txt", bigFont;
};

// Dimension style: its variables (groups 3..) kept as raw groups.
struct DimStyle : TableRecord {};

// VPORT, VIEW, UCS, APPID and BLOCK_RECORD extras: raw groups in `extra`.
struct GenericRecord : TableRecord {};

// A table with its own object handle (R13 and later).
template <class R> struct Table {
    Handle handle = 0;
    Tags extra; // groups of the TABLE head the model does not hold (e.g. 71 of DIMSTYLE)
    std::vector<R> records;

    R* Find(std::string_view name);
    const R* Find(std::string_view name) const;
};

struct Tables {
    Table<GenericRecord> vports, views, ucss, appids;
    Table<Linetype> linetypes;
    Table<Layer> layers;
    Table<TextStyle> styles;
    Table<DimStyle> dimstyles;
    Handle blockRecordTable = 0; // BLOCK_RECORD table handle; the records live in Drawing::blocks
};

} // namespace cad
