#pragma once
// The object kinds described by a field table (FieldTable.h), one list per family, found
// by DXF name by the reader's and the writer's dispatch.
#include <span>
#include <string_view>

#include "FieldTable.h"

namespace cad::dwg {

struct FieldKind {
    const char* dxf;
    std::span<const Field> fields;
    // The class files give the kind, for a source whose classes do not list it.
    const char* cpp;
    int proxyFlags;
    const char* app = "ObjectDBX Classes";
};

std::span<const FieldKind> AssocKinds();        // AssocObjects.cpp
std::span<const FieldKind> DynamicBlockKinds(); // DynamicBlockObjects.cpp
std::span<const FieldKind> SolidHistoryKinds(); // SolidHistoryObjects.cpp
std::span<const FieldKind> ContextDataKinds();  // ContextDataObjects.cpp

// Null when no table describes the kind.
const FieldKind* FieldKindOf(std::string_view dxf);

} // namespace cad::dwg
