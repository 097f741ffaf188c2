#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace archive {

enum class InflateResult { Done, Damaged, Truncated, TooLarge };

// Deflate data, zlib-wrapped or raw, into `out`: no more than `limit` bytes
// are made (nor reserved beyond what deflate can expand `in` to). `used` gets
// the input bytes consumed. On failure `out` holds what inflated before it.
InflateResult Inflate(std::string_view in, bool raw, std::size_t limit, std::string& out,
                      std::size_t& used);

} // namespace archive
