#pragma once
#include "cad/Vec3.h"
#include <string>
#include <system_error>
#include <vector>

namespace cad {

// One raw DXF group (code + value). Values are kept in their DXF text form,
// whatever the source (ASCII, binary DXF or DWG), so that raw data can be
// written back unchanged: reals as shortest round-trip text ("%.17g"),
// handles and binary chunks as upper-case hex, strings as UTF-8.
struct Tag {
    int code = 0;
    std::string value;

    Tag() = default;
    Tag(int c, std::string v) : code(c), value(std::move(v)) {}
    Tag(int c, const char* v) : code(c), value(v) {}
    Tag(int c, double v);
    Tag(int c, int v);
    Tag(int c, long long v);

    double AsDouble() const; // 0 when not a number
    // The value as a real: std::errc() when it is one, result_out_of_range when it lies
    // beyond a double, invalid_argument when it is no number.
    std::errc ParseDouble(double& out) const;
    long long AsInt() const; // 0 when not a number
};

using Tags = std::vector<Tag>;

// What kind of value a group code carries (decides binary DXF encoding too).
enum class TagType { String, Double, Int16, Int32, Int64, Bool, Handle, Binary };
TagType TypeOfCode(int code);

// Text form used for reals everywhere: shortest text that reads back exactly.
std::string FormatDouble(double v);

// Convenience for writers: a point as three groups code, code+10, code+20.
void AppendPoint(Tags& out, int code, const Vec3& p, bool withZ = true);

} // namespace cad
