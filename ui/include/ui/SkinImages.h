#pragma once
// The skin's pictures, each decoded once for the whole program (every window, menu
// and dialog shares them) and only when something first shows it.
#include <memory>
#include <string>
#include <vector>

#include "ui/Host.h"

namespace ui {

class SkinImages {
  public:
    // The picture stored under `file` in the skin archive, decoded by the installed
    // host; nullptr when it is missing or cannot be decoded (remembered too).
    static std::shared_ptr<Image> Get(const std::string& file);
    static bool IsDecoded(const std::string& file);
    // Decodes those of `files` not decoded yet side by side, and returns when all are.
    static void Prepare(const std::vector<std::string>& files);
    // Forgets every picture (a new host draws with pictures of its own kind).
    static void Clear();
};

} // namespace ui
