#include "DialogLayouts.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/SkinArchive.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace dialogs_test {

namespace {

std::vector<std::uint8_t> ReadLayout(const std::string& name) {
    const std::string s = ReadFile(std::string(QUILLON_SOURCE_DIR) + "/skin/layouts/" + name);
    return {s.begin(), s.end()};
}

}  // namespace

bool InstallDialogLayouts() {
    const std::string owner =
        R"(<?xml version="1.0" encoding="UTF-8"?><Window size="1000,700"><VerticalLayout/></Window>)";
    auto about = ReadLayout("about.xml");
    auto preview = ReadLayout("PreView.xml");
    if (about.empty() || preview.empty()) return false;
    const auto zip = ui::SkinArchive::Pack({
        {"about.xml", std::move(about)},
        {"PreView.xml", std::move(preview)},
        {"owner.xml", std::vector<std::uint8_t>(owner.begin(), owner.end())},
    });
    return ui::SkinArchive::SetResourceZip(zip.data(), zip.size());
}

}  // namespace dialogs_test
