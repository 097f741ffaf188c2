#pragma once
// Turns the controls into a ConversionOptions value once per run, applying every
// rule for a missing control.
#include "conversion/ConversionOptions.h"
#include "conversion/OptionSource.h"

namespace conversion {

ConversionOptions ReadConversionOptions(const OptionSource& source);

// The resolution of a comboOutputQuality text: the text less its last three
// characters; "600" for an empty or missing text.
std::string ResolutionFromQuality(const std::optional<std::string>& qualityText);

}  // namespace conversion
