#include "cad/Tag.h"
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace cad {

std::string FormatDouble(double v) {
    if (v == 0)
        return "0.0";
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // DXF readers expect a decimal point in reals; keep "1.0e+20" style valid too.
    if (s.find_first_of(".eEn") == std::string::npos)
        s += ".0";
    return s;
}

Tag::Tag(int c, double v) : code(c), value(FormatDouble(v)) {}
Tag::Tag(int c, int v) : code(c), value(std::to_string(v)) {}
Tag::Tag(int c, long long v) : code(c), value(std::to_string(v)) {}

std::errc Tag::ParseDouble(double& out) const {
    const char* b = value.data();
    const char* e = b + value.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    if (b < e && *b == '+')
        ++b;
    out = 0;
    return std::from_chars(b, e, out).ec;
}

double Tag::AsDouble() const {
    double v = 0;
    return ParseDouble(v) == std::errc() ? v : 0;
}

long long Tag::AsInt() const {
    const char* b = value.data();
    const char* e = b + value.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    if (b < e && *b == '+')
        ++b;
    long long v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc())
        return v;
    // Some writers put reals where integers belong ("1.0").
    double d = AsDouble();
    if (d > -9e18 && d < 9e18)
        return static_cast<long long>(d);
    return 0;
}

TagType TypeOfCode(int c) {
    if (c < 0)
        return TagType::String;
    if (c <= 4 || (c >= 6 && c <= 9))
        return TagType::String;
    if (c == 5)
        return TagType::Handle;
    if (c < 60)
        return TagType::Double; // 10-59
    if (c < 80)
        return TagType::Int16; // 60-79
    if (c < 90)
        return TagType::String; // unused range
    if (c < 100)
        return TagType::Int32; // 90-99
    if (c == 100 || c == 101 || c == 102)
        return TagType::String;
    if (c == 105)
        return TagType::Handle;
    if (c >= 110 && c < 150)
        return TagType::Double;
    if (c >= 160 && c < 170)
        return TagType::Int64;
    if (c >= 170 && c < 180)
        return TagType::Int16;
    if (c >= 210 && c < 240)
        return TagType::Double;
    if (c >= 270 && c < 290)
        return TagType::Int16;
    if (c >= 290 && c < 300)
        return TagType::Bool;
    if (c >= 300 && c < 310)
        return TagType::String;
    if (c >= 310 && c < 320)
        return TagType::Binary;
    if (c >= 320 && c < 370)
        return TagType::Handle;
    if (c >= 370 && c < 390)
        return TagType::Int16;
    if (c >= 390 && c < 400)
        return TagType::Handle;
    if (c >= 400 && c < 410)
        return TagType::Int16;
    if (c >= 410 && c < 420)
        return TagType::String;
    if (c >= 420 && c < 430)
        return TagType::Int32;
    if (c >= 430 && c < 440)
        return TagType::String;
    if (c >= 440 && c < 460)
        return TagType::Int32;
    if (c >= 460 && c < 470)
        return TagType::Double;
    if (c >= 470 && c < 480)
        return TagType::String;
    if (c == 480 || c == 481)
        return TagType::Handle;
    if (c == 999)
        return TagType::String;
    if (c >= 1000 && c < 1004)
        return TagType::String;
    if (c == 1004)
        return TagType::Binary;
    if (c >= 1005 && c < 1010)
        return TagType::String;
    if (c >= 1010 && c < 1060)
        return TagType::Double;
    if (c >= 1060 && c < 1071)
        return TagType::Int16;
    if (c == 1071)
        return TagType::Int32;
    return TagType::String;
}

void AppendPoint(Tags& out, int code, const Vec3& p, bool withZ) {
    out.emplace_back(code, p.x);
    out.emplace_back(code + 10, p.y);
    if (withZ)
        out.emplace_back(code + 20, p.z);
}

} // namespace cad
