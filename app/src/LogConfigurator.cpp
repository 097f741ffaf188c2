#include "app/LogConfigurator.h"

#include <log4cplus/configurator.h>
#include <log4cplus/hierarchy.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ProgramLocale.h"
#include "platform/Paths.h"

namespace app {
namespace {

// The path cut after the last "." of its file name (the dot stays); with no dot in
// the name, the path and a ".".
std::string BaseOf(const std::string& exePath) {
    const auto slash = exePath.rfind('/');
    const auto dot = exePath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return exePath + ".";
    return exePath.substr(0, dot + 1);
}

// File name without folder and extension.
std::string StemOf(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

LogPlacement LogConfigurator::SystemPlacement() {
    LogPlacement p;
    p.executablePath = platform::ExecutablePath();
    // Text is UTF-8 throughout, so a path needs no conversion.
    p.encode = [](const std::string& path) { return std::optional<std::string>(path); };
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        p.fallbackDir = WithSlash(state) + "quillon/log/";
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        p.fallbackDir = WithSlash(home) + ".local/state/quillon/log/";
    else
        p.fallbackDir = "/tmp/quillon-log/";
    return p;
}

std::string LogConfigurator::PropertiesText(const std::string& narrowLogPath) {
    return "log4cplus.rootLogger=DEBUG,ALL_MSGS\n"
           "\n"
           "log4cplus.appender.ALL_MSGS=log4cplus::RollingFileAppender\n"
           "log4cplus.appender.ALL_MSGS.Schedule=DAILY\n"
           "log4cplus.appender.ALL_MSGS.MaxFileSize=1MB\n"
           "log4cplus.appender.ALL_MSGS.MaxBackupIndex=10\n"
           "log4cplus.appender.ALL_MSGS.CreateDirs=true\n"
           "log4cplus.appender.ALL_MSGS.Locale=chs\n"
           "log4cplus.appender.ALL_MSGS.File=" + narrowLogPath + "\n"
           "log4cplus.appender.ALL_MSGS.layout=log4cplus::PatternLayout\n"
           "log4cplus.appender.ALL_MSGS.layout.ConversionPattern="
           "%D:%d{%Y-%m-%d %H:%M:%S,%q} [%-4t] %-5p %-6c{2} - %m {%-4l}%n\n";
}

bool LogConfigurator::HasDoubleByteCharacter(const std::optional<std::string>& narrow) {
    if (!narrow) return false;
    for (size_t i = 0; i + 1 < narrow->size(); ++i)
        if (((*narrow)[i] & 0x80) && ((*narrow)[i + 1] & 0x80)) return true;
    return false;
}

void LogConfigurator::Configure() { Configure(SystemPlacement()); }

void LogConfigurator::Configure(const LogPlacement& placement) {
    const std::string base = BaseOf(placement.executablePath);
    std::string logPath = base + "log";
    std::string propertiesPath = base + "properties";

    // A path the narrow encoding renders with multi-byte characters moves to the
    // fallback folder; both derive from one path, so they move together.
    const auto relocate = [&](std::string& path, const char* extension) {
        if (!HasDoubleByteCharacter(placement.encode(path))) return;
        std::error_code ignored;
        std::filesystem::create_directories(placement.fallbackDir, ignored);
        path = placement.fallbackDir + StemOf(path) + extension;
    };
    relocate(logPath, ".log");
    relocate(propertiesPath, ".properties");
    m_logPath = logPath;
    m_propertiesPath = propertiesPath;

    InstallProgramLocale();

    {
        std::ofstream out(placement.encode(m_propertiesPath).value_or(m_propertiesPath),
                          std::ios::out | std::ios::trunc);
        out << PropertiesText(placement.encode(m_logPath).value_or(m_logPath));
    }

    log4cplus::initialize();
    log4cplus::PropertyConfigurator::doConfigure(m_propertiesPath,
                                                 log4cplus::Logger::getDefaultHierarchy(), 0);
}

}  // namespace app
