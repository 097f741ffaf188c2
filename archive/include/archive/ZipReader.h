#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// One member of a ZIP archive as its central directory describes it.
struct ZipEntry {
    std::string name; // as stored; DWF packages separate folders with '\'
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0, size = 0;
    std::uint64_t localOffset = 0; // from the archive's start
    bool Encrypted() const { return flags & 1; }
};

// A ZIP archive held in memory. Nothing it reads is trusted: every offset and
// size is checked against the bytes there are, an entry is inflated no further
// than its declared size (and never beyond `maxEntrySize`), and names are only
// compared, never used as paths.
class ZipReader {
  public:
    static constexpr std::uint64_t DefaultMaxEntrySize = 512ull << 20;

    // `bytes` must outlive the reader. An archive may follow other data (a DWF
    // header): offsets are taken relative to where the archive really starts.
    bool Open(std::string_view bytes, std::string& error);

    const std::vector<ZipEntry>& Entries() const { return m_entries; }
    // Exact name, or the same name with '/' and '\' taken as equal.
    const ZipEntry* Find(std::string_view name) const;
    // The entry's content, its size and CRC checked.
    bool Read(const ZipEntry& entry, std::string& out, std::string& error,
              std::uint64_t maxEntrySize = DefaultMaxEntrySize) const;

  private:
    std::string_view m_bytes;
    std::size_t m_base = 0; // where the archive's offset 0 lies in m_bytes
    std::vector<ZipEntry> m_entries;
};

} // namespace archive
