#include "platform/Log.h"

#include <gtest/gtest.h>
#include <log4cplus/appender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <mutex>
#include <set>
#include <thread>

namespace {

struct Record {
    int level;
    std::string file;
    int line;
    std::string function;
    std::string message;
};

// Keeps what reaches the root logger; the appender base serialises append().
class CapturingAppender final : public log4cplus::Appender {
public:
    void close() override {}
    std::vector<Record> records;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& e) override {
        records.push_back({e.getLogLevel(), e.getFile(), e.getLine(), e.getFunction(),
                           e.getMessage()});
    }
};

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        log4cplus::initialize();
        m_appender = new CapturingAppender;
        m_shared = log4cplus::SharedAppenderPtr(m_appender);
        log4cplus::Logger::getRoot().addAppender(m_shared);
        log4cplus::Logger::getRoot().setLogLevel(log4cplus::DEBUG_LOG_LEVEL);
    }
    void TearDown() override { log4cplus::Logger::getRoot().removeAllAppenders(); }

    CapturingAppender* m_appender = nullptr;
    log4cplus::SharedAppenderPtr m_shared;
};

struct Widget {
    int line = 0;
    std::string Name(int n) {
        line = __LINE__ + 1;
        QLOG_INFO("widget " + std::to_string(n));
        return __PRETTY_FUNCTION__;
    }
};

}  // namespace

TEST(LogSourceNameTest, FolderAndExtensionAreCut) {
    const std::pair<const char*, const char*> cases[] = {
        {"/work/main/mainwnd/MainFrameWnd.cpp", "MainFrameWnd"},
        {"mainwnd/src/MainFrameWnd.h", "MainFrameWnd"},
        {"Plain", "Plain"},
        {"/a.b/Worker.inl.cpp", "Worker.inl"},
    };
    for (auto [file, name] : cases) EXPECT_EQ(platform::LogSourceName(file), name) << file;
}

TEST_F(LogTest, RecordCarriesSourceNameLineAndFullSignature) {
    Widget widget;
    const std::string signature = widget.Name(42);
    ASSERT_EQ(m_appender->records.size(), 1u);
    const Record& r = m_appender->records[0];
    EXPECT_EQ(r.level, log4cplus::INFO_LOG_LEVEL);
    EXPECT_EQ(r.file, "LogTest");
    EXPECT_EQ(r.function, signature);
    EXPECT_NE(r.function.find("Widget::Name(int)"), std::string::npos) << r.function;
    EXPECT_EQ(r.message, "widget 42");
    EXPECT_EQ(r.line, widget.line);
}

TEST_F(LogTest, NothingIsBuiltWhenInfoIsOff) {
    log4cplus::Logger::getRoot().setLogLevel(log4cplus::WARN_LOG_LEVEL);
    int evaluated = 0;
    QLOG_INFO(std::to_string(++evaluated));
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(m_appender->records.empty());
}

TEST_F(LogTest, RecordsFromManyThreadsArriveWhole) {
    constexpr int kThreads = 8, kRecords = 300;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kRecords; ++i)
                    QLOG_INFO("t" + std::to_string(t) + " r" + std::to_string(i) + " " +
                              std::string(64, 'a' + t));
            });
    }
    ASSERT_EQ(m_appender->records.size(), size_t(kThreads * kRecords));
    std::set<std::string> seen;
    for (const Record& r : m_appender->records) {
        EXPECT_EQ(r.file, "LogTest");
        seen.insert(r.message);
    }
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kRecords; ++i)
            EXPECT_TRUE(seen.count("t" + std::to_string(t) + " r" + std::to_string(i) + " " +
                                   std::string(64, 'a' + t)));
}
