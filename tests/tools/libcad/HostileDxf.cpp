#include "HostileDxf.h"

namespace cadtest {

namespace {
void Put(std::string& s, int code, const std::string& value) {
    s += std::to_string(code) + "\n" + value + "\n";
}
void PutEntities(std::string& s, const std::vector<DxfEntity>& list) {
    for (const DxfEntity& e : list) {
        Put(s, 0, e.name);
        Put(s, 8, "0");
        for (const auto& [code, value] : e.groups)
            Put(s, code, value);
    }
}
} // namespace

std::string DxfText(const std::vector<DxfEntity>& entities,
                    const std::vector<std::pair<std::string, std::vector<DxfEntity>>>& blocks) {
    std::string s;
    if (!blocks.empty()) {
        Put(s, 0, "SECTION");
        Put(s, 2, "BLOCKS");
        for (const auto& [name, list] : blocks) {
            Put(s, 0, "BLOCK");
            Put(s, 8, "0");
            Put(s, 2, name);
            Put(s, 70, "0");
            for (int c : {10, 20, 30})
                Put(s, c, "0");
            PutEntities(s, list);
            Put(s, 0, "ENDBLK");
        }
        Put(s, 0, "ENDSEC");
    }
    Put(s, 0, "SECTION");
    Put(s, 2, "ENTITIES");
    PutEntities(s, entities);
    Put(s, 0, "ENDSEC");
    Put(s, 0, "EOF");
    return s;
}

DxfEntity DxfLine(const std::string& x1, const std::string& y1, const std::string& x2,
                  const std::string& y2) {
    return {"LINE", {{10, x1}, {20, y1}, {30, "0"}, {11, x2}, {21, y2}, {31, "0"}}};
}

DxfEntity DxfArc(const std::string& radius, const std::string& start, const std::string& end) {
    return {"ARC", {{10, "0"}, {20, "0"}, {30, "0"}, {40, radius}, {50, start}, {51, end}}};
}

std::string DxfFanOut(int levels, int fan) {
    std::vector<std::pair<std::string, std::vector<DxfEntity>>> blocks;
    blocks.push_back({"L0", {DxfLine("0", "0", "1", "0")}});
    for (int i = 1; i <= levels; ++i) {
        std::vector<DxfEntity> refs;
        for (int k = 0; k < fan; ++k)
            refs.push_back(
                {"INSERT", {{2, "L" + std::to_string(i - 1)}, {10, std::to_string(k)}, {20, "0"}}});
        blocks.push_back({"L" + std::to_string(i), refs});
    }
    return DxfText({{"INSERT", {{2, "L" + std::to_string(levels)}, {10, "0"}, {20, "0"}}}}, blocks);
}

} // namespace cadtest
