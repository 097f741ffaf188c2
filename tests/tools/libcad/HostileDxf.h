#pragma once
// Small hostile DXF drawings built as text, for the reader and the converters.
#include <string>
#include <utility>
#include <vector>

namespace cadtest {

using Groups = std::vector<std::pair<int, std::string>>;

// One entity: its 0-group name and its groups (layer "0" is added).
struct DxfEntity {
    std::string name;
    Groups groups;
};

// A drawing of a BLOCKS section (name, entities) and an ENTITIES section.
std::string DxfText(const std::vector<DxfEntity>& entities,
                    const std::vector<std::pair<std::string, std::vector<DxfEntity>>>& blocks = {});

DxfEntity DxfLine(const std::string& x1, const std::string& y1, const std::string& x2,
                  const std::string& y2);
DxfEntity DxfArc(const std::string& radius, const std::string& start, const std::string& end);

// `levels` nested blocks of `fan` references each (no cycle), the innermost holding a line,
// one reference to the outermost in the model space: fan^levels lines.
std::string DxfFanOut(int levels, int fan);

} // namespace cadtest
