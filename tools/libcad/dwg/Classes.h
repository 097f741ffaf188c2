#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DwgVersion.h"

namespace cad::dwg {

// One custom class: objects whose type equals its number (500 up) are of it.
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

// The class an object type names: found by the number each class carries,
// since the section need not list them in order or without gaps.
const ClassDef* FindClass(const std::vector<ClassDef>& classes, int type);

} // namespace cad::dwg
