#include "DrawOptions.h"

#include <charconv>

namespace mudraw {
namespace {

bool ParseSide(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0 && value <= kMaxSide;
}

} // namespace

std::optional<DrawOptions> ParseDrawOptions(const std::vector<std::string>& args,
                                            std::string& error) {
    DrawOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "-B" || arg == "-w" || arg == "-h" || arg == "-o" || arg == "-a";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (arg == "-o")
                options.outputPattern = value;
            else if (arg == "-a")
                options.workFolder = value;
            else {
                int number = 0;
                if (!ParseSide(value, number)) {
                    error = "option " + arg + " needs a whole number from 1 to " +
                            std::to_string(kMaxSide) + ", not \"" + value + "\"";
                    return std::nullopt;
                }
                (arg == "-B"   ? options.bandHeight
                 : arg == "-w" ? options.width
                               : options.height) = number;
            }
        } else if (arg == "--") {
            positional.insert(positional.end(), args.begin() + long(i) + 1, args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-' && i + 1 < args.size()) {
            // Options of other renderers' command lines change nothing here; a
            // value that follows one ends up among the positionals below. The last
            // argument is the input whatever it looks like ("-plan.pdf").
            options.warnings.push_back("ignoring unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) {
        error = "no input PDF given";
        return std::nullopt;
    }
    // The input is the last plain argument, as the caller's command lines end.
    options.input = positional.back();
    for (size_t i = 0; i + 1 < positional.size(); ++i)
        options.warnings.push_back("ignoring argument \"" + positional[i] + "\"");
    if (options.outputPattern.empty()) {
        error = "no output pattern given (-o DIR/%d.png)";
        return std::nullopt;
    }
    if (options.width == 0 || options.height == 0) {
        error = "both -w and -h are needed";
        return std::nullopt;
    }
    return options;
}

} // namespace mudraw
