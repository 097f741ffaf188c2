#pragma once
// The one way the program writes diagnostic records: an INFO record on log4cplus's
// root logger carrying the source file's name (without folder and extension), the
// line and the calling function's full signature.
//
//   QLOG_INFO("start " + path);
#include <string>

namespace platform {

// "MainFrameWnd" for ".../mainwnd/MainFrameWnd.cpp"; the whole name when it has no
// folder or extension.
std::string LogSourceName(const char* file);
bool LogInfoEnabled();
// No records from now on: for programs whose own report says what happened.
void SilenceLog();
void LogInfo(const char* sourceName, int line, const char* function, const std::string& text);

}  // namespace platform

#define QLOG_INFO(text)                                                                    \
    do {                                                                                   \
        if (::platform::LogInfoEnabled()) {                                                \
            static const std::string qlogSourceName_ = ::platform::LogSourceName(__FILE__); \
            ::platform::LogInfo(qlogSourceName_.c_str(), __LINE__, __PRETTY_FUNCTION__,    \
                                (text));                                                   \
        }                                                                                  \
    } while (0)
