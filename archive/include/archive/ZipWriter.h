#pragma once
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// Builds a ZIP archive in memory behind a prefix (a DWF package's version
// header): each entry stored or deflated, with its CRC-32; offsets count from
// the start of the file, prefix included, as DWF readers expect.
class ZipWriter {
  public:
    enum class Method : std::uint16_t { Stored = 0, Deflated = 8 };

    // `modified`: the time stamped on every entry.
    ZipWriter(std::string_view prefix, std::time_t modified);

    // False (and nothing added) when the entry would not fit the archive's
    // 32-bit sizes or offsets, or the name is already there.
    bool Add(std::string_view name, std::span<const std::uint8_t> data,
             Method method = Method::Deflated);
    bool Add(std::string_view name, std::string_view text, Method method = Method::Deflated);

    // The archive: prefix, entries, central directory. The writer is spent afterwards.
    std::vector<std::uint8_t> Finish();

  private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0, packedSize = 0, size = 0, offset = 0;
        Method method = Method::Stored;
    };
    std::vector<std::uint8_t> m_out;
    std::vector<Entry> m_entries;
    std::uint16_t m_dosTime = 0, m_dosDate = 0;
};

} // namespace archive
