#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DwgVersion.h"

namespace cad::dwg {

// One custom class: objects of type 500 + n are of the n-th class.
struct ClassDef {
    int number = 0;
    int proxyFlags = 0;
    std::string appName, cppName, dxfName;
    bool wasZombie = false;
    bool isEntity = false;
    int instances = 0; // objects of this class in the drawing (R2004+)
};

bool ReadClasses(const std::vector<uint8_t>& section, Version v, int maintenance, int codePage,
                 std::vector<ClassDef>& out, std::string& error,
                 std::vector<std::string>& warnings);

} // namespace cad::dwg
