#include "outputfile/SameFile.h"

#include <filesystem>
#include <system_error>

namespace outputfile {

bool SameFile(const std::string& input, const std::string& output) {
    std::error_code ec;
    if (std::filesystem::equivalent(input, output, ec))
        return true;
    // Not yet existing outputs are compared by their absolute, normal form.
    const auto a = std::filesystem::absolute(input, ec).lexically_normal();
    const auto b = std::filesystem::absolute(output, ec).lexically_normal();
    return !ec && a == b;
}

} // namespace outputfile
