#pragma once

#include <string>

namespace mudraw {

// The file name of page `page` (from 1) of a document of `PageCount` pages.
// "%d" of the file name becomes the number (not one in a folder name); a pattern without it still
// yields one file per page by putting "_<page>" before the extension of every page after the first.
std::string PagePath(const std::string& pattern, int page, int PageCount);

// The extension of the pattern in lower case, without its dot ("" if none).
std::string PatternExtension(const std::string& pattern);

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

} // namespace mudraw
