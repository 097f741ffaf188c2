#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "companion/CompanionSettings.h"
#include "companion/Sha256File.h"

namespace {

namespace fs = std::filesystem;

const std::string kSum = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class CompanionSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("quillon_settings_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "companion.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::optional<companion::CompanionSettings> Load(const std::string& text) {
        std::ofstream(m_path) << text;
        return companion::LoadCompanionSettings(m_path, "/app/");
    }
    fs::path m_dir;
    std::string m_path;
};

TEST_F(CompanionSettingsTest, ReadsUrlChecksumAndCaFile) {
    auto s = Load("# where the installer comes from\n[download]\n url = https://dl.example/silent/penrill_quillon-tj.exe \n"
                  "sha256=" + std::string("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD") + "\ncafile=ca.pem\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->url, "https://dl.example/silent/penrill_quillon-tj.exe");
    EXPECT_EQ(s->sha256, kSum);
    EXPECT_EQ(s->caFile, "/app/ca.pem");
    s = Load("url=https://h/p\nsha256=" + kSum + "\ncafile=/etc/ca.pem\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->caFile, "/etc/ca.pem");
    s = Load("url=https://h/p\nsha256=" + kSum + "\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->caFile, "");
}

TEST_F(CompanionSettingsTest, RefusedWithoutHttpsOrAProperChecksum) {
    const std::string refused[] = {
        "",
        "sha256=" + kSum + "\n",                                     // no URL: no built-in server
        "url=http://h/silent/penrill_quillon-tj.exe\nsha256=" + kSum,  // not TLS
        "url=ftp://h/x\nsha256=" + kSum,
        "url=https://\nsha256=" + kSum,
        "url=https://h/p\n",                             // nothing to check against
        "url=https://h/p\nsha256=" + kSum.substr(1),     // 63 digits
        "url=https://h/p\nsha256=" + kSum.substr(1) + "g",
    };
    for (const auto& text : refused) EXPECT_FALSE(Load(text)) << text;
    EXPECT_FALSE(companion::LoadCompanionSettings((m_dir / "none.ini").string(), "/app/"));
}

TEST_F(CompanionSettingsTest, Sha256OfFiles) {
    std::ofstream(m_dir / "abc", std::ios::binary) << "abc";
    std::ofstream(m_dir / "empty", std::ios::binary);
    EXPECT_EQ(companion::Sha256OfFile((m_dir / "abc").string()), kSum);
    EXPECT_EQ(companion::Sha256OfFile((m_dir / "empty").string()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(companion::Sha256OfFile((m_dir / "missing").string()), "");
}

}  // namespace

TEST_F(CompanionSettingsTest, DownloadLimitIsOneGibibyteUnlessGiven) {
    const struct {
        const char* line;
        std::uint64_t limit;
    } cases[] = {{"", 1ull << 30}, {"maxbytes=1048576\n", 1048576}, {"maxbytes=lots\n", 1ull << 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto s = Load("url=https://h/p\nsha256=" + kSum + "\n" + c.line);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->maxBytes, c.limit);
    }
}
