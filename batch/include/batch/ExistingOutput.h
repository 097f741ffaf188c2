#pragma once
// Whether an earlier run already converted a file: output names carry the time they
// were made, so an earlier output is a name of the job's pattern with any stamp in it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/ConversionKind.h"
#include "conversion/ConversionOptions.h"

namespace batch {

// name == prefix + a stamp such as "2024-03-07_09_05_41_007" + suffix.
bool IsStampedName(std::string_view name, std::string_view prefix, std::string_view suffix);

// Earlier runs' outputs. Each output folder is listed once, so that a batch over a
// folder of many files does not list it again for every file.
class ExistingOutputs {
  public:
    // An output of `input` from an earlier run that is newer than the input; for a
    // folder of pages, one that holds a page.
    std::optional<std::string> FreshOutput(const std::string& input,
                                           conversion::ConversionKind kind,
                                           const conversion::ConversionOptions& options);

  private:
    const std::vector<std::string>& NamesIn(const std::string& folder);
    std::map<std::string, std::vector<std::string>> m_names;
};

} // namespace batch
