#include "conversion/ComboItems.h"

namespace conversion {

std::optional<std::string_view> VersionWord(int index) {
    if (index < 0 || index >= static_cast<int>(kCadVersions.size())) return std::nullopt;
    return kCadVersions[static_cast<std::size_t>(index)].versionWord;
}

}  // namespace conversion
