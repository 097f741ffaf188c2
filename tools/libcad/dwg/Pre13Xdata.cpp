#include "Pre13Xdata.h"

#include <array>
#include <cstring>

#include "Pre13Sink.h"
#include "TextCodec.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

// The value forms of the items, one row per DXF group.
enum class Form { Text, App, Brace, Layer, Binary, Handle, Point, Real, Short, Long };
struct FormRow {
    int group;
    Form form;
};
constexpr std::array<FormRow, 15> kForms{{
    {1000, Form::Text},
    {1001, Form::App},
    {1002, Form::Brace},
    {1003, Form::Layer},
    {1004, Form::Binary},
    {1005, Form::Handle},
    {1010, Form::Point},
    {1011, Form::Point},
    {1012, Form::Point},
    {1013, Form::Point},
    {1040, Form::Real},
    {1041, Form::Real},
    {1042, Form::Real},
    {1070, Form::Short},
    {1071, Form::Long},
}};

const FormRow* FormOf(int group) {
    for (const FormRow& r : kForms)
        if (r.group == group)
            return &r;
    return nullptr;
}

std::string Hex(const uint8_t* p, size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += digits[p[i] >> 4], s += digits[p[i] & 15];
    return s;
}

bool Unhex(std::string_view s, std::vector<uint8_t>& out) {
    auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    if (s.size() % 2)
        return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(uint8_t(hi << 4 | lo));
    }
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>>
EncodePre13Xdata(const Tags& xdata, const Pre13RecordNames& names,
                 const std::function<std::string(std::string_view)>& encode, std::string& why) {
    std::vector<uint8_t> bytes;
    Pre13Sink out(bytes);
    out.U16(0); // the size, once known
    for (size_t i = 0; i < xdata.size(); ++i) {
        const Tag& t = xdata[i];
        const FormRow* row = FormOf(t.code);
        if (!row)
            return why = "group " + std::to_string(t.code), std::nullopt;
        out.U8(unsigned(t.code - 1000));
        switch (row->form) {
        case Form::Text: {
            const std::string s = encode(t.value);
            if (s.size() > 0xff)
                return why = "a text of more than 255 bytes", std::nullopt;
            out.U8(unsigned(s.size()));
            out.Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
            break;
        }
        case Form::App:
        case Form::Layer: {
            const bool app = row->form == Form::App;
            const int index = Pre13IndexOf(app ? names.appids : names.layers, t.value, -1);
            if (index < 0)
                return why =
                           (app ? "an application" : "a layer") + std::string(" not in its table"),
                       std::nullopt;
            out.I16(index);
            break;
        }
        case Form::Brace:
            out.U8(t.value == "}" ? 1 : 0);
            break;
        case Form::Binary: {
            std::vector<uint8_t> b;
            if (!Unhex(t.value, b) || b.size() > 0xff)
                return why = "binary data of more than 255 bytes", std::nullopt;
            out.U8(unsigned(b.size()));
            out.Bytes(b.data(), b.size());
            break;
        }
        case Form::Handle:
            out.BigEndian(ParseHandle(t.value), 8);
            break;
        case Form::Point: {
            out.D(t.AsDouble());
            for (int k = 1; k <= 2; ++k) {
                const bool given = i + 1 < xdata.size() && xdata[i + 1].code == t.code + 10 * k;
                out.D(given ? xdata[++i].AsDouble() : 0);
            }
            break;
        }
        case Form::Real:
            out.D(t.AsDouble());
            break;
        case Form::Short:
            out.I16(int(t.AsInt()));
            break;
        case Form::Long:
            out.U32(uint32_t(int32_t(t.AsInt())));
            break;
        }
    }
    if (bytes.size() - 2 > 0xffff)
        return why = "more than 64 KB", std::nullopt;
    out.PatchU16(0, unsigned(bytes.size() - 2));
    return bytes;
}

Tags DecodePre13Xdata(Pre13Cursor& c, const Pre13RecordNames& names, int codePage) {
    const size_t size = c.U16();
    if (size > c.Left())
        throw DwgError("extended data runs past its entity");
    const size_t end = c.Pos() + size;
    Tags out;
    auto named = [](const std::vector<std::string>& list, int i) {
        if (i < 0 || size_t(i) >= list.size())
            throw DwgError("extended data names a missing record");
        return list[size_t(i)];
    };
    while (c.Pos() < end) {
        const int group = 1000 + c.U8();
        const FormRow* row = FormOf(group);
        if (!row)
            throw DwgError("extended data of an unknown code");
        switch (row->form) {
        case Form::Text:
            out.emplace_back(group, CodePageToUtf8(c.Fixed(c.U8()), codePage));
            break;
        case Form::App:
            out.emplace_back(group, named(names.appids, c.I16()));
            break;
        case Form::Layer:
            out.emplace_back(group, named(names.layers, c.I16()));
            break;
        case Form::Brace:
            out.emplace_back(group, c.U8() ? "}" : "{");
            break;
        case Form::Binary: {
            std::vector<uint8_t> b(c.U8());
            for (uint8_t& x : b)
                x = c.U8();
            out.emplace_back(group, Hex(b.data(), b.size()));
            break;
        }
        case Form::Handle:
            out.emplace_back(group, FormatHandle(c.BigEndian(8)));
            break;
        case Form::Point:
            for (int k = 0; k < 3; ++k)
                out.emplace_back(group + 10 * k, c.D());
            break;
        case Form::Real:
            out.emplace_back(group, c.D());
            break;
        case Form::Short:
            out.emplace_back(group, int(c.I16()));
            break;
        case Form::Long:
            out.emplace_back(group, (long long)int32_t(c.U32()));
            break;
        }
    }
    if (c.Pos() != end)
        throw DwgError("extended data runs past its size");
    return out;
}

} // namespace cad::dwg
