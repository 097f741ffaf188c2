#pragma once
#include "cad/Tag.h"
#include <cstdint>
#include <string>
#include <vector>

namespace cad::proxy {

// An ACAD_PROXY_ENTITY as its DXF groups say it: the application's class, the
// graphics it stored, its own data and the objects it refers to.
struct ProxyEntity {
    int appClassId = 0;                 // 91: the class number of the entity it stands for
    std::vector<std::uint8_t> graphics; // 92 + 310
    std::uint32_t dataBits = 0;         // 93
    std::vector<std::uint8_t> data;     // 310 after 93
    // 330 soft pointer, 340 hard pointer, 350 soft owner, 360 hard owner; hex handles.
    std::vector<Tag> ids;
    std::uint32_t drawingFormat = 0; // 95: version | maintenance release << 16
    int originalFormat = 0;          // 70: 0 DWG, 1 DXF
};

inline constexpr const char* kProxyEntityName = "ACAD_PROXY_ENTITY";
inline constexpr int kProxyEntityClassId = 498;

// The groups a DXF file carries after the entity's common groups.
Tags ToGroups(const ProxyEntity& p);
// Back from those groups. False, with `problem` set, when they are damaged
// (a size that the data does not have, a chunk that is not hexadecimal);
// what could be read is in `out`.
bool FromGroups(const Tags& tags, ProxyEntity& out, std::string& problem);

// The DXF group of an object id by the code its DWG handle is stored with: 350 soft
// owner (2), 360 hard owner (3), 330 soft pointer (4, and the codes of offsets from the
// entity's own handle), 340 hard pointer (5); and back.
int IdGroupOfHandleCode(std::uint8_t code);
std::uint8_t HandleCodeOfIdGroup(int group);

// Binary data as 310 groups of at most 127 bytes each (254 hex digits).
void AppendBinary(Tags& out, const std::vector<std::uint8_t>& bytes);

} // namespace cad::proxy
