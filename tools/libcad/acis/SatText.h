#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "acis/AcisFile.h"

namespace cad::acis {

// A binary body as SAT text of the same version, for targets that carry only the text
// form. The binary form types what the text spells as keywords chosen by the field; where
// a record holds a keyword this conversion does not know, it fails and says which.
struct SatConversion {
    std::optional<std::string> text;
    std::string error;
};
SatConversion SabToSat(std::string_view sab);
SatConversion ToSat(const AcisFile& f);

} // namespace cad::acis
