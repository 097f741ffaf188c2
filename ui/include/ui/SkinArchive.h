#pragma once
// The skin: a ZIP archive held in memory, read by entry name.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class SkinArchive {
public:
    SkinArchive();
    ~SkinArchive();
    SkinArchive(const SkinArchive&) = delete;
    SkinArchive& operator=(const SkinArchive&) = delete;

    // Copies the archive bytes; false when they are not a readable ZIP.
    bool Open(const void* data, std::size_t size);
    bool IsOpen() const;
    // The entry's bytes; nullopt when missing. Names are as stored ("common/x.png").
    std::optional<std::vector<std::uint8_t>> Read(const std::string& name) const;
    bool Contains(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Changes whenever Open succeeds (caches of parsed layouts compare it).
    unsigned Generation() const { return m_generation; }

    // Builds a ZIP archive in memory from named entries (tests, fallback skins).
    static std::vector<std::uint8_t> Pack(const std::map<std::string, std::vector<std::uint8_t>>& entries);

    // The archive the windows read their layouts and images from
    // (the resource handed over at start-up).
    static SkinArchive& Global();
    static bool SetResourceZip(const void* data, std::size_t size);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    unsigned m_generation = 0;
};

}  // namespace ui
