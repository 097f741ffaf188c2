#pragma once
#include "cad/Version.h"
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

namespace cad {

// What the file formats say of one entity kind. The rows themselves are the
// table `kEntityKinds` in Entity.h, which also makes the model's variant.
struct EntityKind {
    std::string_view dxfName; // the 0 group
    // The 100 groups after AcDbEntity that every record of the kind carries, in
    // order ("" ends the list). Markers chosen by the data (polyline and dimension
    // types, MINSERT) are the writer's.
    std::array<std::string_view, 2> subclasses;
    Version since; // the oldest version that holds the kind itself
};

// One row of the table: the kind of the model type T.
template <class T> struct KindRow : EntityKind { using Type = T; };
template <class T>
constexpr KindRow<T> Kind(std::string_view dxfName, std::array<std::string_view, 2> subclasses,
                          Version since) {
    return {{dxfName, subclasses, since}};
}

// std::variant<T..., Rest...> of the table's rows.
template <class Table, class... Rest> struct VariantOfKinds;
template <class... T, class... Rest> struct VariantOfKinds<std::tuple<KindRow<T>...>, Rest...> {
    using type = std::variant<T..., Rest...>;
};

// Calls f(row) for each row until f returns true; returns whether one did.
template <class Table, class F> constexpr bool AnyKind(const Table& table, F&& f) {
    return std::apply([&](const auto&... row) { return (f(row) || ...); }, table);
}

} // namespace cad
