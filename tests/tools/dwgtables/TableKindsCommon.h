#pragma once
// What the table tests share: a kind's own groups, object by object, and where two group
// lists first part.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/Drawing.h"

namespace tables_test {

// From the first subclass marker up to the extended data.
inline cad::Tags OwnPart(const cad::Tags& tags) {
    cad::Tags own;
    bool in = false;
    for (const cad::Tag& t : tags) {
        if (t.code >= 1000)
            break;
        in = in || t.code == 100;
        if (in)
            own.push_back(t);
    }
    return own;
}

// The groups of every object (or entity) of the kind, in drawing order: a DXF save gives
// the table's helper objects handles of its own, so they are matched by place.
inline std::vector<cad::Tags> GroupsOf(const cad::Drawing& d, const std::string& kind) {
    std::vector<cad::Tags> out;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            if (const auto* u = e.As<cad::UnknownEntity>(); u && u->dxfName == kind)
                out.push_back(OwnPart(u->tags));
    for (const cad::Object& o : d.objects)
        if (o.dxfName == kind)
            out.push_back(OwnPart(o.tags));
    return out;
}

inline bool SameValue(const cad::Tag& a, const cad::Tag& b) {
    if (a.value == b.value)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.value.c_str(), &endA), y = std::strtod(b.value.c_str(), &endB);
    return endA != a.value.c_str() && *endA == 0 && endB != b.value.c_str() && *endB == 0 &&
           std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// Empty when the lists agree; `skip` names codes compared nowhere (handles of helper
// objects a DXF save renumbers).
inline std::string FirstDifference(const cad::Tags& got, const cad::Tags& want) {
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (i >= got.size())
            return "ours ends before group #" + std::to_string(i) + " " +
                   std::to_string(want[i].code);
        if (i >= want.size())
            return "ours has more, from group #" + std::to_string(i) + " " +
                   std::to_string(got[i].code);
        if (got[i].code != want[i].code || !SameValue(got[i], want[i]))
            return "group #" + std::to_string(i) + ": ours " + std::to_string(got[i].code) + "=" +
                   got[i].value + ", twin " + std::to_string(want[i].code) + "=" + want[i].value;
    }
    return {};
}

} // namespace tables_test
