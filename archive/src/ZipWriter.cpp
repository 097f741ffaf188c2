#include "archive/ZipWriter.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace archive {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50,
                        kEndOfCentral = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20; // deflate
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

// Raw deflate (no zlib wrapper), as ZIP stores it.
bool Deflate(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& packed) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return false;
    packed.resize(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    const int rc = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}
} // namespace

ZipWriter::ZipWriter(std::string_view prefix, std::time_t modified)
    : m_out(prefix.begin(), prefix.end()) {
    std::tm t{};
    localtime_r(&modified, &t);
    if (t.tm_year < 80) { // DOS dates start in 1980
        t = {};
        t.tm_year = 80;
        t.tm_mday = 1;
    }
    m_dosTime = std::uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    m_dosDate = std::uint16_t(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

bool ZipWriter::Add(std::string_view name, std::string_view text, Method method) {
    return Add(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
               method);
}

bool ZipWriter::Add(std::string_view name, std::span<const std::uint8_t> data, Method method) {
    if (name.empty() || name.size() > 0xFFFF || data.size() > kMax32 ||
        m_entries.size() >= 0xFFFF ||
        std::ranges::any_of(m_entries, [&](const Entry& e) { return e.name == name; }))
        return false;
    std::vector<std::uint8_t> packed;
    if (method == Method::Deflated && !Deflate(data, packed))
        return false;
    std::span<const std::uint8_t> body = method == Method::Deflated ? packed : data;
    // Room for this entry's local and central records, and the end record.
    std::uint64_t central = 22;
    for (const Entry& old : m_entries)
        central += 46 + old.name.size();
    if (m_out.size() + 30 + 46 + 2 * name.size() + body.size() + central > kMax32)
        return false;

    Entry e;
    e.name = name;
    e.crc = std::uint32_t(crc32(crc32(0, nullptr, 0), data.data(), uInt(data.size())));
    e.size = std::uint32_t(data.size());
    e.packedSize = std::uint32_t(body.size());
    e.offset = std::uint32_t(m_out.size());
    e.method = method;

    Put32(m_out, kLocalHeader);
    Put16(m_out, kVersionNeeded);
    Put16(m_out, 0); // flags: sizes in the header, no descriptor
    Put16(m_out, std::uint16_t(method));
    Put16(m_out, m_dosTime);
    Put16(m_out, m_dosDate);
    Put32(m_out, e.crc);
    Put32(m_out, e.packedSize);
    Put32(m_out, e.size);
    Put16(m_out, std::uint16_t(name.size()));
    Put16(m_out, 0); // extra
    m_out.insert(m_out.end(), name.begin(), name.end());
    m_out.insert(m_out.end(), body.begin(), body.end());
    m_entries.push_back(std::move(e));
    return true;
}

std::vector<std::uint8_t> ZipWriter::Finish() {
    const std::uint32_t directory = std::uint32_t(m_out.size());
    for (const Entry& e : m_entries) {
        Put32(m_out, kCentralHeader);
        Put16(m_out, kVersionNeeded); // made by: MS-DOS attributes, version 2.0
        Put16(m_out, kVersionNeeded);
        Put16(m_out, 0);
        Put16(m_out, std::uint16_t(e.method));
        Put16(m_out, m_dosTime);
        Put16(m_out, m_dosDate);
        Put32(m_out, e.crc);
        Put32(m_out, e.packedSize);
        Put32(m_out, e.size);
        Put16(m_out, std::uint16_t(e.name.size()));
        Put16(m_out, 0); // extra
        Put16(m_out, 0); // comment
        Put16(m_out, 0); // disk
        Put16(m_out, 0); // internal attributes
        Put32(m_out, 0); // external attributes
        Put32(m_out, e.offset);
        m_out.insert(m_out.end(), e.name.begin(), e.name.end());
    }
    const std::uint32_t directorySize = std::uint32_t(m_out.size() - directory);
    Put32(m_out, kEndOfCentral);
    Put16(m_out, 0);
    Put16(m_out, 0);
    Put16(m_out, std::uint16_t(m_entries.size()));
    Put16(m_out, std::uint16_t(m_entries.size()));
    Put32(m_out, directorySize);
    Put32(m_out, directory);
    Put16(m_out, 0); // comment
    return std::move(m_out);
}

} // namespace archive
