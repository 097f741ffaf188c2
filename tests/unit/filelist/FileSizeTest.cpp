#include "filelist/FileRow.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    std::uint64_t bytes;
    const char* text;
};

class FileSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSizeText, ReadsInPowersOf1024) {
    EXPECT_EQ(filelist::FormatFileSize(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileSizeText,
                         ::testing::Values(SizeCase{0, ""}, SizeCase{100, "0.10 KB"},
                                           SizeCase{1536, "1.50 KB"},
                                           SizeCase{1048575, "1024.00 KB"},
                                           SizeCase{1048576, "1.00 MB"},
                                           SizeCase{5000000, "4.77 MB"},
                                           SizeCase{1073741824, "1.00 GB"},
                                           // beyond 32 bits the whole size counts
                                           SizeCase{5ull << 30, "5.00 GB"},
                                           SizeCase{(1ull << 32) + 1024, "4.00 GB"}));

}  // namespace
