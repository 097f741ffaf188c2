#pragma once
#include <functional>
#include <string>
#include <vector>

namespace previewer {

// The file to show from the command line words (without the program name).
// The preview window passes the path unquoted, so a path with blanks arrives
// as several words: joined with single blanks when that names an existing
// file; otherwise the first word if that exists; otherwise the joined text
// (whose failure to open the window then reports).
std::string ChooseViewerPath(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& exists);

} // namespace previewer
