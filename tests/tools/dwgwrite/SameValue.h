#pragma once
// Two group values as the DWG kind tests compare them: equal texts, or numbers within 1e-9
// of the first's size.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

inline bool SameValue(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    char *ea = nullptr, *eb = nullptr;
    const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    return ea != a.c_str() && eb != b.c_str() && *ea == 0 && *eb == 0 &&
           std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}
