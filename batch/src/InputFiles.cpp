#include "batch/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace batch {

namespace fs = std::filesystem;

namespace {

// Regular files only: a folder's links to other folders are not followed, so a tree
// with a loop in it ends.
void ScanFolder(conversion::ConversionMode mode, const fs::path& root, bool recursive,
                const fs::path& skip, std::map<std::string, InputFile>& found, std::string& error) {
    std::error_code ec;
    auto add = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file(ec) || !conversion::IsAcceptedInput(mode, e.path().string()))
            return;
        const fs::path sub = e.path().parent_path().lexically_relative(root);
        found.try_emplace(e.path().string(),
                          InputFile{e.path().string(), sub == "." ? "" : sub.string()});
    };
    if (recursive) {
        for (fs::recursive_directory_iterator
                 it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            std::error_code same;
            if (!skip.empty() && it->is_directory(same) && fs::equivalent(it->path(), skip, same))
                it.disable_recursion_pending();
            else
                add(*it);
        }
    } else {
        for (fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            add(*it);
    }
    if (ec && error.empty())
        error = "cannot read folder " + root.string() + ": " + ec.message();
}

} // namespace

InputScan CollectInputs(conversion::ConversionMode mode, const std::vector<std::string>& paths,
                        bool recursive, const std::string& outputFolder) {
    InputScan scan;
    const fs::path skip = outputFolder.empty() ? fs::path() : fs::path(outputFolder);
    std::map<std::string, InputFile> found;
    for (const std::string& given : paths) {
        const fs::path path = fs::path(given).lexically_normal();
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            ScanFolder(mode, path, recursive, skip, found, scan.error);
        } else if (fs::is_regular_file(status)) {
            if (!conversion::IsAcceptedInput(mode, path.string()) && scan.error.empty())
                scan.error = "not an input of this mode: " + given;
            found.try_emplace(path.string(), InputFile{path.string(), ""});
        } else if (scan.error.empty()) {
            scan.error = "no such file or folder: " + given;
        }
    }
    for (auto& [path, file] : found)
        scan.files.push_back(std::move(file));
    return scan;
}

} // namespace batch
