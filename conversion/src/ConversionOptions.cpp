#include "conversion/ConversionOptions.h"

namespace conversion {

std::optional<PageSize> SplitPageSize(std::string_view text) {
    constexpr std::string_view kSeparator = " * ";
    const auto at = text.find(kSeparator);
    if (at == std::string_view::npos) return std::nullopt;
    return PageSize{std::string(text.substr(0, at)),
                    std::string(text.substr(at + kSeparator.size()))};
}

}  // namespace conversion
