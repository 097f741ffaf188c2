#include "platform/Log.h"

#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>

#include <cstring>

namespace platform {

std::string LogSourceName(const char* file) {
    std::string name = file ? file : "";
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

bool LogInfoEnabled() {
    return log4cplus::Logger::getRoot().isEnabledFor(log4cplus::INFO_LOG_LEVEL);
}

void SilenceLog() { log4cplus::Logger::getRoot().setLogLevel(log4cplus::OFF_LOG_LEVEL); }

void LogInfo(const char* sourceName, int line, const char* function, const std::string& text) {
    // The logger serialises appends; each record is built whole before it is handed over.
    log4cplus::Logger::getRoot().forcedLog(log4cplus::INFO_LOG_LEVEL, text, sourceName, line,
                                           function);
}

}  // namespace platform
