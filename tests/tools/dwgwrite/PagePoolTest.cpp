// Pages compressed and coded side by side: every page done once, a failure reaching the
// caller only once every thread is joined, and files written on one processor the same
// bytes as on several (across batches of pages), read back by our reader and by dwgread.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "FileContents.h"
#include "IndependentReaders.h"
#include "PagePool.h"
#include "TempDir.h"
#include "cad/Drawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

using namespace cad::dwg;

namespace {

std::atomic<uint64_t> g_sink{0};

// Work enough for the other threads to take pages meanwhile (kept by its result).
void Busy(std::size_t i) {
    uint64_t v = i;
    for (int k = 0; k < 20000; ++k)
        v = v * 6364136223846793005ull + 1442695040888963407ull;
    g_sink += v;
}

// Keeps this thread (and the threads it starts) on its first processor while it lives.
class OneProcessor {
  public:
    OneProcessor() {
        CPU_ZERO(&m_saved);
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        int first = 0;
        while (!CPU_ISSET(first, &m_saved))
            ++first;
        CPU_SET(first, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
    cpu_set_t m_saved;
};

// Texts long enough that the objects section fills more than one batch of 2007 pages
// (256 of 0xF800 bytes), and so more than one of the 2004 family's smaller pages. Their
// numbers are pseudo-random: dwgread refuses a 2007 objects section that compresses much
// better (pages of repeated words, about 25:1) as an invalid system section.
cad::Drawing ManyPages() {
    cad::Drawing d;
    uint32_t x = 1;
    for (int i = 0; i < 36000; ++i) {
        cad::Entity e;
        cad::Text t;
        t.insert = {double(i % 200), double(i / 200), 0};
        for (int w = 0; w < 40; ++w) {
            x = x * 1103515245u + 12345u;
            t.value += std::to_string(x % 100000) + " ";
        }
        e.data = t;
        d.ModelSpace().entities.push_back(std::move(e));
    }
    return d;
}

} // namespace

TEST(DwgPagePool, EveryPageIsDoneOnceOnAFewThreads) {
    for (std::size_t count : {0u, 1u, 3u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> done(count);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        ForEachPage(count, [&](std::size_t i) {
            Busy(i);
            ++done[i];
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(done[i], 1) << i;
        EXPECT_LE(threads.size(), std::min<std::size_t>(count, PageThreads()));
    }
    EXPECT_GE(PageThreads(), 1u);
    EXPECT_LE(PageThreads(), 4u);
    OneProcessor one;
    EXPECT_EQ(PageThreads(), 1u);
}

TEST(DwgPagePool, AFailureReachesTheCallerOnceEveryPageUnderWayIsDone) {
    std::atomic<int> running{0}, started{0};
    try {
        ForEachPage(400, [&](std::size_t i) {
            ++running;
            ++started;
            if (i == 5) {
                --running;
                throw std::runtime_error("page 5 failed");
            }
            Busy(i);
            --running;
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "page 5 failed");
    }
    EXPECT_EQ(running, 0);   // no page still under way: every thread joined
    EXPECT_LT(started, 400); // pages were no longer handed out
}

TEST(DwgPagePool, FilesWrittenOnOneProcessorAreThoseWrittenOnSeveral) {
    if (PageThreads() < 2)
        GTEST_SKIP() << "this process may run on one processor only: nothing to compare";
    cad::Drawing d = ManyPages();
    test_support::TempDir dir;
    for (cad::Version v : {cad::Version::AC1018, cad::Version::AC1021, cad::Version::AC1032}) {
        SCOPED_TRACE(cad::VersionName(v));
        std::vector<uint8_t> several, single;
        WriteNote note;
        ASSERT_TRUE(WriteDwgBuffer(d, v, several, note).ok);
        {
            OneProcessor one;
            ASSERT_TRUE(WriteDwgBuffer(d, v, single, note).ok);
        }
        EXPECT_TRUE(several == single) << several.size() << " vs " << single.size() << " bytes";
        cad::Drawing back;
        ReadReport report;
        ASSERT_TRUE(ReadDwgBuffer(several.data(), several.size(), back, report).ok);
        EXPECT_EQ(back.ModelSpace().entities.size(), d.ModelSpace().entities.size());
        EXPECT_EQ(report.crcErrors, 0u);
        EXPECT_EQ(report.damagedObjects, 0u);
        EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
        const std::string file = dir / (std::string(cad::VersionName(v)) + ".dwg");
        test_support::WriteFile(file, std::string(several.begin(), several.end()));
        if (!Dwgread(file).available)
            std::printf("dwgread not present: only our reader checks the file\n");
        else
            EXPECT_EQ(DwgreadFaults(file, v), "");
    }
}
