#include "ViewerPath.h"

namespace previewer {

std::string ChooseViewerPath(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& exists) {
    if (args.empty())
        return {};
    if (args.size() == 1)
        return args[0];
    std::string joined = args[0];
    for (size_t i = 1; i < args.size(); ++i)
        joined += " " + args[i];
    if (exists(joined))
        return joined;
    if (exists(args[0]))
        return args[0];
    return joined;
}

} // namespace previewer
