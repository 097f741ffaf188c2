#include <gtest/gtest.h>

#include <thread>

#include "platform/Event.h"
#include "platform/InterruptibleSleep.h"

using namespace std::chrono_literals;

TEST(SleepUnlessStoppedTest, SleepsTheFullTimeWithoutAStop) {
    std::stop_source source;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::SleepUnlessStopped(source.get_token(), 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(SleepUnlessStoppedTest, StopFromAnotherThreadEndsALongSleep) {
    bool slept = true;
    std::jthread sleeper([&](std::stop_token stop) {
        slept = platform::SleepUnlessStopped(stop, std::chrono::hours(1));
    });
    std::this_thread::sleep_for(20ms);
    sleeper.request_stop();
    sleeper.join();
    EXPECT_FALSE(slept);
}

TEST(SleepUnlessStoppedTest, AlreadyStoppedReturnsAtOnce) {
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(platform::SleepUnlessStopped(source.get_token(), std::chrono::hours(1)));
}

TEST(EventTest, SetWakesEveryWaiterAndStaysSetUntilReset) {
    platform::Event event;
    std::vector<std::jthread> waiters;
    std::atomic<int> woken = 0;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (event.Wait()) ++woken;
        });
    std::this_thread::sleep_for(10ms);
    event.Set();
    waiters.clear();  // joins
    EXPECT_EQ(woken, 4);
    EXPECT_TRUE(event.WaitFor(0ms));
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(10ms));
}

TEST(EventTest, StopEndsAWaitOnAnEventThatIsNeverSet) {
    platform::Event event;
    bool result = true;
    std::jthread waiter([&](std::stop_token stop) { result = event.WaitFor(std::chrono::hours(1), stop); });
    std::this_thread::sleep_for(10ms);
    waiter.request_stop();
    waiter.join();
    EXPECT_FALSE(result);
}
