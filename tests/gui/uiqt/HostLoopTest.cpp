// Posting, nested loops, waking and timers of the Qt host.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QtTestSupport.h"

namespace uiqt_test {
namespace {

TEST(QtHostLoop, PostsFromManyThreadsRunOnTheUiThreadInEachThreadsOrder) {
    auto& host = TestHost();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 400;
    const auto uiThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);
    int total = 0;
    bool offThread = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                host.Post([&, t, i] {
                    offThread |= std::this_thread::get_id() != uiThread;
                    seen[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    ASSERT_TRUE(RunFor([&] { return total == kThreads * kPerThread; }, 10000));
    for (auto& t : threads) t.join();
    EXPECT_FALSE(offThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(QtHostLoop, TasksPostedOnTheUiThreadRunInPostingOrderAfterTheCurrentOne) {
    auto& host = TestHost();
    std::string order;
    host.Post([&] {
        order += "a";
        host.Post([&] { order += "c"; });
        order += "b";
    });
    host.Post([&] { order += "d"; });
    ASSERT_TRUE(RunFor([&] { return order.size() == 4; }, 5000));
    EXPECT_EQ(order, "abdc");
}

TEST(QtHostLoop, NestedLoopsReturnInnermostFirstAndKeepRunningPostedTasks) {
    auto& host = TestHost();
    bool outerDone = false, innerDone = false;
    std::vector<std::string> log;
    host.Post([&] {
        log.push_back("inner start");
        // Ending the outer loop from inside the inner one must not end the inner.
        host.Post([&] { outerDone = true; log.push_back("outer done set"); });
        host.Post([&] { log.push_back("still inner"); });
        host.Post([&] { innerDone = true; });
        host.RunUntil([&] { return innerDone; });
        log.push_back("inner returned");
    });
    host.RunUntil([&] { return outerDone; });
    log.push_back("outer returned");
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "outer done set", "still inner", "inner returned",
                                             "outer returned"}));
}

TEST(QtHostLoop, ATaskThatThrowsDoesNotStopTheTasksAfterIt) {
    auto& host = TestHost();
    bool after = false;
    host.Post([] { throw std::runtime_error("task failed"); });
    host.Post([&] { after = true; });
    EXPECT_TRUE(RunFor([&] { return after; }, 5000));
}

TEST(QtHostLoop, RunUntilReturnsAtOnceWhenAlreadyDone) {
    int checks = 0;
    TestHost().RunUntil([&] { ++checks; return true; });
    EXPECT_EQ(checks, 1);
}

TEST(QtHostLoop, WakeFromAnotherThreadEndsAWaitOnPlainState) {
    std::atomic<bool> flag{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flag = true;
        TestHost().Wake();
    });
    EXPECT_TRUE(RunFor([&] { return flag.load(); }, 5000));
    worker.join();
}

TEST(QtHostLoop, TimersRepeatUntilStoppedEvenFromTheirOwnTick) {
    auto& host = TestHost();
    int fastTicks = 0, slowTicks = 0;
    int fast = 0;
    fast = host.StartTimer(5, [&] {
        if (++fastTicks == 3) host.StopTimer(fast);
    });
    const int slow = host.StartTimer(40, [&] { ++slowTicks; });
    EXPECT_NE(fast, slow);
    ASSERT_TRUE(RunFor([&] { return slowTicks >= 2; }, 5000));
    host.StopTimer(slow);
    const int slowAtStop = slowTicks;
    RunFor([] { return false; }, 100);
    EXPECT_EQ(fastTicks, 3);
    EXPECT_EQ(slowTicks, slowAtStop);
    // Ids are not reused after a stop either.
    const int next = host.StartTimer(1000, [] {});
    EXPECT_NE(next, fast);
    EXPECT_NE(next, slow);
    host.StopTimer(next);
    host.StopTimer(next);  // stopping twice is harmless
}

}  // namespace
}  // namespace uiqt_test
