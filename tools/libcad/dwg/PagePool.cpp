#include "PagePool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cad::dwg {
namespace {

// Up to eight converters run at once: more threads each would only crowd the processors.
constexpr unsigned kMaxThreads = 4;

} // namespace

unsigned PageThreads() {
    // The affinity mask respects taskset and container limits; the hardware count does not.
    cpu_set_t set;
    CPU_ZERO(&set);
    unsigned cores = sched_getaffinity(0, sizeof set, &set) == 0
                         ? unsigned(CPU_COUNT(&set))
                         : std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kMaxThreads);
}

void ForEachPage(std::size_t count, const std::function<void(std::size_t)>& work) {
    const std::size_t threads = std::min<std::size_t>(PageThreads(), count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first;
    std::mutex firstMutex;
    auto run = [&] {
        try {
            for (std::size_t i; !failed.load(std::memory_order_relaxed) && (i = next++) < count;)
                work(i);
        } catch (...) {
            std::lock_guard lock(firstMutex);
            if (!first)
                first = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(run);
    } catch (...) {
        // No thread to be had: the caller's does the rest.
    }
    run();
    helpers.clear(); // joins
    if (first)
        std::rethrow_exception(first);
}

} // namespace cad::dwg
