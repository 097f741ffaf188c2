#pragma once
// Writes the log4cplus properties file beside the executable at every start (or into
// a per-user fallback folder), configures log4cplus from it, and keeps both paths:
// the start-up routine deletes the properties file at shutdown, the log file stays.
#include <functional>
#include <optional>
#include <string>

namespace app {

// The narrow encoding that log file paths are written in; nullopt when a path
// cannot be converted.
using NarrowEncoder = std::function<std::optional<std::string>(const std::string&)>;

// Where the two files go, with the system parts injectable for tests.
struct LogPlacement {
    std::string executablePath;
    NarrowEncoder encode;
    std::string fallbackDir;  // with trailing "/"
};

class LogConfigurator {
public:
    // This executable, UTF-8, and $XDG_STATE_HOME/quillon/log/ (or
    // ~/.local/state/quillon/log/) as the fallback folder.
    static LogPlacement SystemPlacement();

    // The properties text naming `narrowLogPath` as the log file, every line ending in "\n".
    static std::string PropertiesText(const std::string& narrowLogPath);
    // A byte with the high bit set directly followed by another one; a failed
    // conversion counts as none.
    static bool HasDoubleByteCharacter(const std::optional<std::string>& narrow);

    void Configure();
    // Computes both paths, writes the properties file, initialises log4cplus and
    // configures it from the file. Never fails: an unwritable file leaves the log
    // unconfigured.
    void Configure(const LogPlacement& placement);

    const std::string& PropertiesPath() const { return m_propertiesPath; }
    const std::string& LogPath() const { return m_logPath; }

private:
    std::string m_propertiesPath;
    std::string m_logPath;
};

}  // namespace app
