#include <gtest/gtest.h>

#include "batch/Shard.h"

namespace {

TEST(Shard, EveryFileIsInExactlyOneShardAndShardsDifferByAtMostOne) {
    for (std::size_t n : {1u, 2u, 3u, 4u, 7u, 50u}) {
        for (std::size_t files : {0u, 1u, 5u, 49u, 50u, 1001u}) {
            std::vector<std::size_t> sizes(n, 0);
            for (std::size_t f = 0; f < files; ++f) {
                int owners = 0;
                for (std::size_t i = 1; i <= n; ++i)
                    if (batch::InShard({i, n}, f)) {
                        ++owners;
                        ++sizes[i - 1];
                    }
                ASSERT_EQ(owners, 1) << "file " << f << " of " << files << ", N=" << n;
            }
            const auto [lo, hi] = std::minmax_element(sizes.begin(), sizes.end());
            EXPECT_LE(*hi - *lo, 1u) << files << " files, N=" << n;
        }
    }
}

TEST(Shard, TextIsIOverN) {
    EXPECT_EQ(batch::ParseShard("3/4"), (batch::Shard{3, 4}));
    EXPECT_EQ(batch::ShardText({3, 4}), "3/4");
    for (const char* bad :
         {"", "3", "/4", "3/", "0/4", "5/4", "-1/4", "1/0", "1/4x", " 1/4", "a/b"})
        EXPECT_FALSE(batch::ParseShard(bad)) << bad;
}

} // namespace
