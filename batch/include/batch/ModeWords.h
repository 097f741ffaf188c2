#pragma once
// The words that name the six modes on the command line.
#include <string_view>

#include "conversion/ConversionMode.h"

namespace batch {

// "cad2pdf" ...; "" for None.
std::string_view ModeWord(conversion::ConversionMode mode);
// None for a word that names no mode.
conversion::ConversionMode ModeOfWord(std::string_view word);

} // namespace batch
