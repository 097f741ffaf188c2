// Skin pictures: decoded once for the whole program, only when shown, and a window's
// first frame decodes the pictures it shows side by side.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "UiTestSupport.h"
#include "ui/SkinImages.h"

using namespace ui;
using namespace uitest;

namespace {

// A headless host that counts its decodes and takes a while over each, as real
// pictures do, so that decodes on one thread cannot pass for side by side.
class CountingHost : public HeadlessHost {
  public:
    std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) override {
        const int now = ++running;
        for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        {
            std::lock_guard lock(mutex);
            ++decodes[std::string(bytes.begin() + 24, bytes.end())];
        }
        --running;
        return HeadlessHost::DecodeImage(bytes);
    }
    std::mutex mutex;
    std::map<std::string, int> decodes; // by the tag after each fake PNG header
    std::atomic<int> running{0}, mostAtOnce{0};
};

std::string Picture(const std::string& tag) {
    auto png = FakePng(8, 8);
    return std::string(png.begin(), png.end()) + tag;
}

const char* kShown = R"(<Window size="400,200"><HorizontalLayout>
  <Control bkimage="a.png" width="100"/><Control bkimage="b.png" width="100"/>
  <Button normalimage="c.png" width="100"/><Control bkimage="hidden.png" visible="false"/>
</HorizontalLayout></Window>)";

class SkinImagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto h = std::make_unique<CountingHost>();
        host = h.get();
        Host::Install(std::move(h));
        InstallSkin({{"main.xml", kShown},
                     {"a.png", Picture("a")},
                     {"b.png", Picture("b")},
                     {"c.png", Picture("c")},
                     {"hidden.png", Picture("hidden")}});
    }
    CountingHost* host = nullptr;
};

TEST_F(SkinImagesTest, TheFirstFrameDecodesWhatItShowsSideBySideAndEachOnce) {
    TestWindow wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "t", kStyleVisible, 0, 0, 0, 400, 200));
    CountingRenderer frame;
    NativeOf(wnd)->Paint(frame, true);
    EXPECT_EQ(frame.images, 3) << "the first frame shows its pictures, not blanks";
    EXPECT_EQ(host->decodes, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}))
        << "a hidden control's picture is not decoded";
    EXPECT_GE(host->mostAtOnce.load(), 2)
        << "the pictures of the first frame were decoded one after another";

    TestWindow second; // another window showing the same pictures decodes nothing again
    ASSERT_TRUE(second.Create(nullptr, "t2", kStyleVisible, 0, 0, 0, 400, 200));
    CountingRenderer again;
    NativeOf(second)->Paint(again, true);
    EXPECT_EQ(again.images, 3);
    EXPECT_EQ(host->decodes.size(), 3u);
    for (const auto& [tag, count] : host->decodes)
        EXPECT_EQ(count, 1) << tag;
}

TEST_F(SkinImagesTest, MissesAreRememberedAndANewHostOrSkinDecodesAfresh) {
    EXPECT_EQ(SkinImages::Get("missing.png"), nullptr);
    EXPECT_TRUE(SkinImages::IsDecoded("missing.png"))
        << "a missing picture is not looked up every frame";
    ASSERT_NE(SkinImages::Get("a.png"), nullptr);
    SkinImages::Prepare({"a.png", "b.png", "b.png", ""});
    EXPECT_EQ(host->decodes, (std::map<std::string, int>{{"a", 1}, {"b", 1}}));

    InstallSkin({{"a.png", Picture("a")}}); // another skin: its pictures are its own
    ASSERT_NE(SkinImages::Get("a.png"), nullptr);
    EXPECT_EQ(host->decodes["a"], 2);

    auto fresh = std::make_unique<CountingHost>();
    CountingHost* other = fresh.get();
    Host::Install(std::move(fresh)); // pictures of the old host's kind are gone with it
    host = nullptr;
    ASSERT_NE(SkinImages::Get("a.png"), nullptr);
    EXPECT_EQ(other->decodes["a"], 1);
}

} // namespace
