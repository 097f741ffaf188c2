#include "ui/SkinArchive.h"

#include <string_view>

#include "archive/ZipReader.h"
#include "archive/ZipWriter.h"

namespace ui {

// The archive's own copy of the bytes and the directory read from them. Reads only
// look at both, so images may be read by a worker preparing them without a lock.
struct SkinArchive::Impl {
    std::string bytes;
    archive::ZipReader zip;
    bool open = false;
};

SkinArchive::SkinArchive() : m_impl(std::make_unique<Impl>()) {}
SkinArchive::~SkinArchive() = default;

bool SkinArchive::Open(const void* data, std::size_t size) {
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(static_cast<const char*>(data), size);
    std::string error;
    if (!impl->zip.Open(impl->bytes, error))
        return false;
    impl->open = true;
    m_impl = std::move(impl);
    ++m_generation;
    return true;
}

bool SkinArchive::IsOpen() const {
    return m_impl->open;
}

std::optional<std::vector<std::uint8_t>> SkinArchive::Read(const std::string& name) const {
    const archive::ZipEntry* entry = m_impl->open ? m_impl->zip.Find(name) : nullptr;
    std::string content, error;
    if (!entry || !m_impl->zip.Read(*entry, content, error))
        return std::nullopt;
    return std::vector<std::uint8_t>(content.begin(), content.end());
}

bool SkinArchive::Contains(const std::string& name) const {
    return m_impl->open && m_impl->zip.Find(name);
}

std::vector<std::string> SkinArchive::Names() const {
    std::vector<std::string> names;
    if (m_impl->open)
        for (const archive::ZipEntry& e : m_impl->zip.Entries())
            names.push_back(e.name);
    return names;
}

std::vector<std::uint8_t>
SkinArchive::Pack(const std::map<std::string, std::vector<std::uint8_t>>& entries) {
    archive::ZipWriter zip({}, 0);
    for (const auto& [name, bytes] : entries)
        zip.Add(name, bytes);
    return zip.Finish();
}

SkinArchive& SkinArchive::Global() {
    static SkinArchive archive;
    return archive;
}

bool SkinArchive::SetResourceZip(const void* data, std::size_t size) {
    return Global().Open(data, size);
}

} // namespace ui
