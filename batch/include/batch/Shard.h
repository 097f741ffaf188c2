#pragma once
// The I-th of N fixed shards of a sorted input list, so that N independent tasks
// (a Slurm job array) convert every file exactly once.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace batch {

struct Shard {
    std::size_t index = 1; // 1 .. count
    std::size_t count = 1;
    bool operator==(const Shard&) const = default;
};

// "I/N" with 1 <= I <= N; nullopt for anything else.
std::optional<Shard> ParseShard(std::string_view text);
std::string ShardText(const Shard& shard);

// Whether the file at `position` of the sorted list belongs to the shard: files are
// dealt out in turn, so that each shard gets files from every folder.
inline bool InShard(const Shard& shard, std::size_t position) {
    return position % shard.count == shard.index - 1;
}

} // namespace batch
