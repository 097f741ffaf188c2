// The file and folder dialogs start where the user last chose something.
#include <gtest/gtest.h>

#include <filesystem>

#include "filelist/Pickers.h"
#include "ui/Automation.h"

namespace {

// Answers the dialogs as a user would and notes where each one started.
struct ScriptedUser : ui::Automation {
    std::vector<std::string> starts;
    std::vector<std::string> files;
    std::string folder;
    std::optional<std::vector<std::string>> OnOpenFiles(const ui::OpenFilesRequest& r) override {
        starts.push_back("files:" + r.initialFolder);
        return files;
    }
    std::optional<std::string> OnChooseFolder(const ui::ChooseFolderRequest& r) override {
        starts.push_back("folder:" + r.initialFolder);
        return folder;
    }
};

TEST(LastFolder, EachDialogStartsInTheFolderLastChosenAndACancelKeepsIt) {
    ScriptedUser user;
    ui::Automation::Install(&user);
    const std::string desktop = filelist::DesktopFolder();
    const std::string tmp = std::filesystem::temp_directory_path().string();

    filelist::SelectFiles(conversion::ConversionMode::Cad2Pdf, nullptr); // cancelled
    user.folder = tmp;
    filelist::SelectFolderFiles(conversion::ConversionMode::Cad2Pdf, nullptr);
    user.files = {"/srv/drawings/b/x.dwg", "/srv/drawings/b/y.dwg"};
    filelist::SelectFiles(conversion::ConversionMode::Cad2Pdf, nullptr);
    user.files.clear();
    filelist::SelectFiles(conversion::ConversionMode::Cad2Pdf, nullptr); // cancelled again
    user.folder.clear();
    filelist::SelectOutputFolder();
    ui::Automation::Install(nullptr);

    EXPECT_EQ(user.starts,
              (std::vector<std::string>{"files:", "folder:" + desktop, "files:" + tmp,
                                        "files:/srv/drawings/b", "folder:/srv/drawings/b"}));
}

} // namespace
