#include "archive/Inflate.h"
#include <algorithm>
#include <zlib.h>

namespace archive {

InflateResult Inflate(std::string_view in, bool raw, std::size_t limit, std::string& out,
                      std::size_t& used) {
    out.clear();
    used = 0;
    z_stream z{};
    if (inflateInit2(&z, raw ? -MAX_WBITS : MAX_WBITS) != Z_OK)
        return InflateResult::Damaged;
    // Deflate cannot expand data more than ~1032 times: a larger claim is a lie.
    // And a limit is no promise: past 64 MiB the output grows as it comes.
    out.reserve(std::min<std::size_t>({limit, in.size() * 1032 + 64, std::size_t(64) << 20}));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(std::min<std::size_t>(in.size(), 0x7FFFFFFF));
    char buf[1 << 16];
    int rc = Z_OK;
    InflateResult result = InflateResult::Done;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        std::size_t got = sizeof buf - z.avail_out;
        if (out.size() + got > limit) {
            result = InflateResult::TooLarge;
            break;
        }
        out.append(buf, got);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            result = InflateResult::Truncated;
        else if (rc != Z_OK && rc != Z_STREAM_END)
            result = InflateResult::Damaged;
    }
    used = std::size_t(z.total_in);
    inflateEnd(&z);
    return result;
}

} // namespace archive
