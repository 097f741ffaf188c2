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
            key, [counter] { if (counter) ++*counter; }, 300ms);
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
    auto claim = SingleInstance::ClaimOrActivate(key, [] {}, 100ms);
    EXPECT_EQ(claim.outcome, Outcome::Unguarded);
    EXPECT_EQ(claim.instance, nullptr);
}
