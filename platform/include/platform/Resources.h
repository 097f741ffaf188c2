#pragma once
// Files linked into the executable, found by type and integer id ("DATA"/130 is the
// skin archive, "ICON"/129 the window icon). The build embeds them with
// quillon_embed_resource(); an executable without one gets an empty span.
#include <span>
#include <string_view>

namespace platform {

// The bytes of the resource, or an empty span when the executable carries none.
std::span<const unsigned char> FindResource(std::string_view type, int id);

// Made by the generated code of quillon_embed_resource() during static
// initialisation; not meant to be used by hand. The bytes must live for the program.
class ResourceRegistration {
public:
    ResourceRegistration(const char* type, int id, const unsigned char* begin,
                         const unsigned char* end);
};

}  // namespace platform
