#pragma once
// The fields of the VIEW and DIMSTYLE records after their name and use count, in stored
// order, as the DXF groups they stand for: the one table the reader and the writer share.
#include <array>
#include <cstddef>

namespace cad::dwg {

enum class Pre13Field {
    Real,   // 8-byte real
    Angle,  // 8-byte real, radians (degrees in DXF)
    Point2, // two reals: groups code, code + 10
    Point3, // three reals
    Short,  // 16 bits
    Byte,   // 8 bits
    Text,   // a fixed field of `size` bytes
    Unused, // `size` bytes no DXF group holds: written 0
};

struct Pre13FieldRow {
    int code;
    Pre13Field form;
    double def; // the value written when the record has no such group
    size_t size = 0;
};

inline constexpr Pre13FieldRow kPre13ViewFields[] = {
    {40, Pre13Field::Real, 1},   {10, Pre13Field::Point2, 0},   {41, Pre13Field::Real, 1},
    {11, Pre13Field::Point3, 0}, {0, Pre13Field::Unused, 0, 2}, {12, Pre13Field::Point3, 0},
    {71, Pre13Field::Short, 0},  {42, Pre13Field::Real, 50},    {43, Pre13Field::Real, 0},
    {44, Pre13Field::Real, 0},   {50, Pre13Field::Angle, 0},
};

inline constexpr Pre13FieldRow kPre13DimStyleFields[] = {
    {40, Pre13Field::Real, 1},     {41, Pre13Field::Real, 0.18},  {42, Pre13Field::Real, 0.0625},
    {43, Pre13Field::Real, 0.38},  {44, Pre13Field::Real, 0.18},  {45, Pre13Field::Real, 0},
    {46, Pre13Field::Real, 0},     {47, Pre13Field::Real, 0},     {48, Pre13Field::Real, 0},
    {140, Pre13Field::Real, 0.18}, {141, Pre13Field::Real, 0.09}, {142, Pre13Field::Real, 0},
    {143, Pre13Field::Real, 25.4}, {144, Pre13Field::Real, 1},    {145, Pre13Field::Real, 0},
    {71, Pre13Field::Byte, 0},     {72, Pre13Field::Byte, 0},     {73, Pre13Field::Byte, 1},
    {74, Pre13Field::Byte, 1},     {75, Pre13Field::Byte, 0},     {76, Pre13Field::Byte, 0},
    {77, Pre13Field::Byte, 0},     {78, Pre13Field::Byte, 0},     {170, Pre13Field::Byte, 0},
    {171, Pre13Field::Byte, 2},    {172, Pre13Field::Byte, 0},    {173, Pre13Field::Byte, 0},
    {174, Pre13Field::Byte, 0},    {175, Pre13Field::Byte, 0},    {3, Pre13Field::Text, 0, 16},
    {4, Pre13Field::Text, 0, 16},  {5, Pre13Field::Text, 0, 16},  {6, Pre13Field::Text, 0, 16},
    {7, Pre13Field::Text, 0, 66},  {176, Pre13Field::Short, 0},   {177, Pre13Field::Short, 0},
    {178, Pre13Field::Short, 0},   {0, Pre13Field::Unused, 0, 1}, {146, Pre13Field::Real, 1},
    {147, Pre13Field::Real, 0.09},
};

} // namespace cad::dwg
