#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "companion/DesktopEntry.h"

namespace {

namespace fs = std::filesystem;

TEST(ExecProgram, FirstWordUnquotedAndUnescaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/penrill/penrill", "/opt/penrill/penrill"},
        {"/opt/penrill/penrill %F", "/opt/penrill/penrill"},
        {"  penrill --new-window", "penrill"},
        {R"("/opt/Pen Rill/penrill" %U)", "/opt/Pen Rill/penrill"},
        {R"("/opt/a \"b\"/penrill")", R"(/opt/a "b"/penrill)"},
        {R"("/opt/\\$x/penrill")", "/opt/$x/penrill"},  // \\ in the file is \ in the value
        {R"(/opt/Pen\sRill/penrill)", "/opt/Pen"},  // an unquoted blank, even escaped, ends the word
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [exec, program] : cases) EXPECT_EQ(companion::ExecProgram(exec), program) << exec;
}

class DesktopEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("quillon_entry_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Write(const std::string& text) {
        const std::string path = (m_dir / "penrill.desktop").string();
        std::ofstream(path) << text;
        return path;
    }
    fs::path m_dir;
};

TEST_F(DesktopEntryTest, ExecOfTheMainGroupOnly) {
    const auto r = companion::ReadDesktopEntryProgram(Write(
        "# comment\n[Desktop Action new]\nExec=/bin/false\n[Desktop Entry]\nName=Penrill\r\nExec = \"/opt/Pen Rill/penrill\" %F\r\n"
        "[Desktop Action other]\nExec=/bin/true\n"));
    EXPECT_EQ(r.state, companion::EntryState::Found);
    EXPECT_EQ(r.program, "/opt/Pen Rill/penrill");
}

TEST_F(DesktopEntryTest, EntryWithoutExecIsFoundWithoutProgram) {
    const auto r = companion::ReadDesktopEntryProgram(Write("[Desktop Entry]\nName=Penrill\n"));
    EXPECT_EQ(r.state, companion::EntryState::Found);
    EXPECT_EQ(r.program, "");
}

TEST_F(DesktopEntryTest, MissingAndUnreadable) {
    EXPECT_EQ(companion::ReadDesktopEntryProgram((m_dir / "none.desktop").string()).state, companion::EntryState::Missing);
    EXPECT_EQ(companion::ReadDesktopEntryProgram((m_dir / "no-dir/penrill.desktop").string()).state,
              companion::EntryState::Missing);
    EXPECT_EQ(companion::ReadDesktopEntryProgram("").state, companion::EntryState::Missing);
    // A folder where the entry should be: there, but not readable as one.
    fs::create_directories(m_dir / "penrill.desktop");
    EXPECT_EQ(companion::ReadDesktopEntryProgram((m_dir / "penrill.desktop").string()).state,
              companion::EntryState::Unreadable);
}

TEST(CompanionDesktopEntryPath, DataHomeFirstThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/u", 1);
    setenv("XDG_DATA_HOME", "/data/u", 1);
    EXPECT_EQ(companion::CompanionDesktopEntryPath(), "/data/u/applications/penrill.desktop");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(companion::CompanionDesktopEntryPath(), "/home/u/.local/share/applications/penrill.desktop");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(companion::CompanionDesktopEntryPath(), "/home/u/.local/share/applications/penrill.desktop");
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
