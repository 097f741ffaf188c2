#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dwf::w2d {

// The stream format's own compression (before zlib came to it): runs of
// literal bytes and copies out of the last 64 KiB of output, ended by a zero
// code. Decodes `in` from its start into `out` (at most `limit` bytes);
// `used` gets the bytes read, the zero code included. False with a reason
// when the data is damaged or would exceed the limit.
bool HistoryDecode(std::string_view in, std::size_t limit, std::string& out, std::size_t& used,
                   std::string& error);

} // namespace dwf::w2d
