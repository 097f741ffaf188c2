#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"

using test_support::TempDir;

using namespace std::chrono_literals;
using platform::InstanceKey;
using platform::SingleInstance;
using Outcome = SingleInstance::Outcome;

namespace {

class SingleInstanceTest : public testing::Test {
protected:
    InstanceKey Key(const char* title = "Quillon", const char* cls = "QuillonWnd") {
        return {cls, title, m_dir.Path()};
    }
    SingleInstance::Claim Claim(const InstanceKey& key, std::atomic<int>* counter = nullptr) {
        return SingleInstance::ClaimOrActivate(
            key, [counter](std::vector<std::string>) { if (counter) ++*counter; }, {}, 300ms);
    }
    TempDir m_dir;
};

bool IsSocket(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

TEST_F(SingleInstanceTest, SecondStartHandsItsRequestToTheFirst) {
    std::atomic<int> requests = 0;
    auto first = Claim(Key(), &requests);
    ASSERT_EQ(first.outcome, Outcome::Primary);
    ASSERT_NE(first.instance, nullptr);

    for (int i = 1; i <= 3; ++i) {
        auto later = Claim(Key());
        EXPECT_EQ(later.outcome, Outcome::HandedOver);
        EXPECT_EQ(later.instance, nullptr);
        EXPECT_EQ(requests, i) << "answered only after the handler ran";
    }
}

TEST_F(SingleInstanceTest, OnlyTheSameClassAndTitleCount) {
    auto first = Claim(Key("Quillon", "QuillonWnd"));
    ASSERT_EQ(first.outcome, Outcome::Primary);
    EXPECT_EQ(Claim(Key("Quillon - 2", "QuillonWnd")).outcome, Outcome::Primary);
    EXPECT_EQ(Claim(Key("Quillon", "OtherWnd")).outcome, Outcome::Primary);
    EXPECT_NE(platform::InstanceEndpointPath(Key("ab", "c")), platform::InstanceEndpointPath(Key("b", "ac")));
}

TEST_F(SingleInstanceTest, EndedInstanceLeavesTheWayFree) {
    const std::string endpoint = platform::InstanceEndpointPath(Key());
    {
        auto first = Claim(Key());
        ASSERT_EQ(first.outcome, Outcome::Primary);
        EXPECT_TRUE(IsSocket(endpoint));
    }
    EXPECT_FALSE(IsSocket(endpoint)) << "the socket goes with its owner";
    EXPECT_EQ(Claim(Key()).outcome, Outcome::Primary);
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedInstanceDoesNotBlock) {
    // What a crash leaves: a bound socket file nobody listens on, and no lock held.
    const std::string endpoint = platform::InstanceEndpointPath(Key());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, endpoint.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    ASSERT_TRUE(IsSocket(endpoint));

    std::atomic<int> requests = 0;
    auto first = Claim(Key(), &requests);
    ASSERT_EQ(first.outcome, Outcome::Primary);
    EXPECT_EQ(Claim(Key()).outcome, Outcome::HandedOver);
    EXPECT_EQ(requests, 1);
}

TEST_F(SingleInstanceTest, LiveOwnerThatNeverAnswersIsReportedAfterThePatience) {
    // A starting instance holds the lock before it listens.
    const std::string lockPath = platform::InstanceEndpointPath(Key()) + ".lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Claim(Key()).outcome, Outcome::NoAnswer);
    close(lock);
    EXPECT_EQ(Claim(Key()).outcome, Outcome::Primary);
}

TEST_F(SingleInstanceTest, UnusableRuntimeFolderRunsUnguarded) {
    InstanceKey key{"QuillonWnd", "Quillon", "/nonexistent/quillon-runtime"};
    auto claim = SingleInstance::ClaimOrActivate(key, [](std::vector<std::string>) {}, {}, 100ms);
    EXPECT_EQ(claim.outcome, Outcome::Unguarded);
    EXPECT_EQ(claim.instance, nullptr);
}

TEST_F(SingleInstanceTest, ALaterStartHandsOverItsFilesWhateverTheirNames) {
    std::mutex mutex;
    std::vector<std::vector<std::string>> received;
    auto first = SingleInstance::ClaimOrActivate(
        Key(),
        [&](std::vector<std::string> files) {
            std::lock_guard lock(mutex);
            received.push_back(std::move(files));
        },
        {}, 300ms);
    ASSERT_EQ(first.outcome, Outcome::Primary);
    const std::vector<std::string> files = {"/tmp/a b/图纸 1.dwg", "/tmp/line\nbreak.pdf", "/x/open 2\n",
                                            std::string(5000, 'x')};
    EXPECT_EQ(SingleInstance::ClaimOrActivate(Key(), [](std::vector<std::string>) {}, files, 300ms).outcome,
              Outcome::HandedOver);
    EXPECT_EQ(Claim(Key()).outcome, Outcome::HandedOver);
    std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), 2u);
    // A name longer than any path the system allows is not sent.
    EXPECT_EQ(received[0], (std::vector<std::string>{files[0], files[1], files[2]}));
    EXPECT_TRUE(received[1].empty());
}

TEST_F(SingleInstanceTest, AMalformedRequestIsRefusedAndTheInstanceKeepsListening) {
    std::atomic<int> requests = 0;
    auto first = Claim(Key(), &requests);
    ASSERT_EQ(first.outcome, Outcome::Primary);
    for (const std::string bad : {"open 99999999\n", "open 1\n99999\n", "open 2\n3\nabc", "hello\n"}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, platform::InstanceEndpointPath(Key()).c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(write(fd, bad.data(), bad.size()), ssize_t(bad.size()));
        shutdown(fd, SHUT_WR);
        char c;
        EXPECT_LE(read(fd, &c, 1), 0) << "no answer to " << bad;
        close(fd);
    }
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(Claim(Key()).outcome, Outcome::HandedOver);
    EXPECT_EQ(requests, 1);
}
