#pragma once
#include <cad/Drawing.h>
#include <map>
#include <string>
#include <vector>

namespace cadrender {

// Dash patterns of the drawing's linetypes, as on/off lengths (drawing units,
// scale 1); empty for continuous lines.
class Linetypes {
  public:
    explicit Linetypes(const cad::Drawing& d);
    const std::vector<double>& Pattern(const std::string& name) const;

  private:
    std::map<std::string, std::vector<double>> m_patterns; // upper-case names
    std::vector<double> m_none;
};

std::string Upper(std::string s);

} // namespace cadrender
