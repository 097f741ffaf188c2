#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cad::acis {

// SAT text as the binary form of the same release, for 2013+ targets that keep bodies
// apart from the entity. Text does not type its numbers, so only records whose layout is
// known convert; any other record fails the conversion, saying which.
struct SabConversion {
    std::optional<std::string> bytes;
    std::string error;
};
SabConversion SatToSab(std::string_view sat);

} // namespace cad::acis
