// Built twice: with embedded files (QUILLON_EXPECT_RESOURCES) and without any.
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "FileContents.h"

using test_support::ReadFile;

#ifdef QUILLON_EXPECT_RESOURCES

namespace {

std::string AsString(std::span<const unsigned char> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

TEST(ResourcesTest, EmbeddedFilesAreFoundByTypeAndId) {
    const std::string data = ReadFile(DATA_FILE);
    const std::string icon = ReadFile(ICON_FILE);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(AsString(platform::FindResource("DATA", 130)), data);
    EXPECT_EQ(AsString(platform::FindResource("ICON", 129)), icon);
}

TEST(ResourcesTest, FileMadeDuringTheBuildIsEmbeddedWhole) {
    const std::string generated = ReadFile(GENERATED_FILE);
    ASSERT_EQ(generated.size(), 256u);
    EXPECT_EQ(AsString(platform::FindResource("BIN", 7)), generated);
}

TEST(ResourcesTest, TypeAndIdMustBothMatch) {
    EXPECT_TRUE(platform::FindResource("DATA", 129).empty());
    EXPECT_TRUE(platform::FindResource("ICON", 130).empty());
    EXPECT_TRUE(platform::FindResource("data", 130).empty());
}

#else

TEST(ResourcesTest, ExecutableWithoutResourcesFindsNothing) {
    EXPECT_TRUE(platform::FindResource("DATA", 130).empty());
    EXPECT_TRUE(platform::FindResource("ICON", 129).empty());
}

#endif
