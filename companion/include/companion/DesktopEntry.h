#pragma once
// "Installed for this user" on Linux: the companion editor's desktop entry in the
// user's data folder ($XDG_DATA_HOME/applications, else ~/.local/share/applications),
// whose Exec= names its program.
#include <string>
#include <string_view>

namespace companion {

inline constexpr const char* kCompanionDesktopFile = "penrill.desktop";

// Full path of the companion's per-user desktop entry; empty when neither
// $XDG_DATA_HOME (absolute) nor $HOME is set.
std::string CompanionDesktopEntryPath();

enum class EntryState {
    Missing,     // no entry: not installed
    Unreadable,  // there, but cannot be read
    Found,
};

struct DesktopEntryProgram {
    EntryState state = EntryState::Missing;
    std::string program;  // Found: the first word of Exec= (may be empty)
};

// Reads the Exec= key of the [Desktop Entry] group of `path`.
DesktopEntryProgram ReadDesktopEntryProgram(const std::string& path);

// The program of an Exec= value: its first word, with the value's escapes (\s \n
// \t \r \\) and the word's double quotes (\" \` \$ \\ inside) undone.
std::string ExecProgram(std::string_view execValue);

}  // namespace companion
