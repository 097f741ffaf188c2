#include "Linetypes.h"
#include <algorithm>
#include <cmath>

namespace cadrender {

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

namespace {
// Elements (dash > 0, gap < 0, dot 0) to strictly alternating on/off lengths
// that start with "on", as stroking back ends want them.
std::vector<double> OnOff(const std::vector<cad::LinetypeElement>& elements) {
    std::vector<std::pair<bool, double>> runs;
    for (const auto& e : elements) {
        if (!std::isfinite(e.length))
            return {};
        bool on = e.length >= 0;
        double len = std::abs(e.length);
        if (!runs.empty() && runs.back().first == on)
            runs.back().second += len;
        else
            runs.push_back({on, len});
    }
    if (runs.size() < 2)
        return {};
    if (!runs.front().first)
        std::rotate(runs.begin(), runs.begin() + 1, runs.end());
    if (runs.back().first) { // on ... on: join the ends (a phase shift only)
        runs.front().second += runs.back().second;
        runs.pop_back();
    }
    std::vector<double> out;
    double total = 0;
    for (auto& r : runs) {
        out.push_back(r.second);
        total += r.second;
    }
    if (out.size() < 2 || total <= 0)
        return {};
    return out;
}
} // namespace

Linetypes::Linetypes(const cad::Drawing& d) {
    for (const auto& lt : d.tables.linetypes.records)
        m_patterns[Upper(lt.name)] = OnOff(lt.elements);
}

const std::vector<double>& Linetypes::Pattern(const std::string& name) const {
    auto it = m_patterns.find(Upper(name));
    return it == m_patterns.end() ? m_none : it->second;
}

} // namespace cadrender
