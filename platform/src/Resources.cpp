#include "platform/Resources.h"

#include <string>
#include <vector>

namespace platform {
namespace {

struct Entry {
    std::string type;
    int id;
    std::span<const unsigned char> bytes;
};

// Filled during static initialisation only, read afterwards.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const char* type, int id, const unsigned char* begin,
                                           const unsigned char* end) {
    Registry().push_back({type, id, {begin, static_cast<size_t>(end - begin)}});
}

std::span<const unsigned char> FindResource(std::string_view type, int id) {
    for (const Entry& e : Registry())
        if (e.id == id && e.type == type) return e.bytes;
    return {};
}

}  // namespace platform
