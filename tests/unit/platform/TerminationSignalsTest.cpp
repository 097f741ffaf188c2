// SIGINT and SIGTERM become a call on the watcher thread; the program goes on.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <future>

#include "platform/TerminationSignals.h"

namespace {

using namespace std::chrono_literals;

TEST(TerminationSignals, TurnEachSignalIntoACallInsteadOfEndingTheProgram) {
    for (int signal : {SIGINT, SIGTERM}) {
        std::promise<int> told;
        std::future<int> heard = told.get_future();
        std::atomic<bool> once{false};
        platform::TerminationSignals signals([&](int s) {
            if (!once.exchange(true))
                told.set_value(s);
        });
        ::kill(::getpid(), signal);
        ASSERT_EQ(heard.wait_for(5s), std::future_status::ready);
        EXPECT_EQ(heard.get(), signal);
    }
}

} // namespace
