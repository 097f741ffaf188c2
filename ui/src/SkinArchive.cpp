#include "ui/SkinArchive.h"

#include <zip.h>

#include <cstring>
#include <mutex>

namespace ui {

struct SkinArchive::Impl {
    std::vector<std::uint8_t> bytes;
    zip_t* zip = nullptr;
    // libzip archives are not safe for concurrent reads; images may be read
    // by a worker preparing them, so reads are serialised.
    mutable std::mutex mutex;
    ~Impl() {
        if (zip) zip_discard(zip);
    }
};

SkinArchive::SkinArchive() : m_impl(std::make_unique<Impl>()) {}
SkinArchive::~SkinArchive() = default;

bool SkinArchive::Open(const void* data, std::size_t size) {
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        return false;
    }
    impl->zip = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_error_fini(&err);
    if (!impl->zip) {
        zip_source_free(src);
        return false;
    }
    m_impl = std::move(impl);
    ++m_generation;
    return true;
}

bool SkinArchive::IsOpen() const { return m_impl->zip != nullptr; }

std::optional<std::vector<std::uint8_t>> SkinArchive::Read(const std::string& name) const {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->zip) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(m_impl->zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    zip_file_t* f = zip_fopen_index(m_impl->zip, st.index, 0);
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> out(st.size);
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
    return out;
}

bool SkinArchive::Contains(const std::string& name) const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->zip && zip_name_locate(m_impl->zip, name.c_str(), 0) >= 0;
}

std::vector<std::string> SkinArchive::Names() const {
    std::lock_guard lock(m_impl->mutex);
    std::vector<std::string> names;
    if (!m_impl->zip) return names;
    zip_int64_t n = zip_get_num_entries(m_impl->zip, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nm = zip_get_name(m_impl->zip, i, 0)) names.emplace_back(nm);
    return names;
}

std::vector<std::uint8_t> SkinArchive::Pack(const std::map<std::string, std::vector<std::uint8_t>>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    std::vector<std::uint8_t> result;
    if (!out) return result;
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(out);
        zip_source_free(out);
        return result;
    }
    for (auto& [name, bytes] : entries) {
        // libzip reads the buffer at close time; the map outlives that.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(s);
    }
    if (zip_close(z) == 0 && zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            result.resize(static_cast<std::size_t>(size));
            zip_source_read(out, result.data(), size);
        }
        zip_source_close(out);
    } else {
        zip_discard(z);
    }
    zip_error_fini(&err);
    zip_source_free(out);
    return result;
}

SkinArchive& SkinArchive::Global() {
    static SkinArchive archive;
    return archive;
}

bool SkinArchive::SetResourceZip(const void* data, std::size_t size) { return Global().Open(data, size); }

}  // namespace ui
