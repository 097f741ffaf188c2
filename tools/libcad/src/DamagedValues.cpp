#include "DamagedValues.h"
#include <charconv>
#include <cmath>

namespace cad {

namespace {
// Far beyond the largest coordinate, radius or angle a real drawing holds.
constexpr double kAbsurd = 1e100;

bool Damaged(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    if (b < e && *b == '+')
        ++b;
    double v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::result_out_of_range)
        return true;
    return r.ec == std::errc() && !(std::abs(v) <= kAbsurd);
}
} // namespace

bool HoldsDamagedValue(const Tags& tags, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e && i < tags.size(); ++i) {
        const Tag& t = tags[i];
        if (t.code < 1000 && TypeOfCode(t.code) == TagType::Double && Damaged(t.value))
            return true;
    }
    return false;
}

} // namespace cad
