#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Status.h"

namespace cad::dwg {

// What a read met besides the drawing itself: objects kept only raw,
// objects that could not be decoded, checksum failures. Nothing is dropped
// without being counted here.
struct ReadReport {
    std::string version;                                // "AC1015" ...
    std::size_t objects = 0;                            // entries of the object map
    std::size_t entities = 0;                           // entities placed into blocks
    std::map<std::string, std::size_t> unknownEntities; // kept as UnknownEntity, by DXF name
    // Non-graphical objects whose body is not decoded (XRECORD, LAYOUT,
    // VISUALSTYLE, ...), by DXF name. They stay out of Drawing::objects,
    // whose raw form a writer would copy: a shell without its groups is not
    // a valid object. Dictionary entries naming them are left out as well.
    std::map<std::string, std::size_t> undecodedObjects;
    std::size_t orphanEntities = 0;    // entities whose owner is missing or does not list them
    std::size_t damagedObjects = 0;    // decoding stopped early (kept as far as read)
    std::size_t unreadableObjects = 0; // nothing usable; skipped
    std::size_t crcErrors = 0;         // objects whose CRC did not match
    // Objects whose CRC did not match, left out of the drawing, by DXF name.
    std::map<std::string, std::size_t> damagedLeftOut;
    std::vector<std::string> warnings; // section-level problems (damage), one line each
    std::vector<std::string> remarks;  // what a sound file gives only in part, one line each
    // Entities of application classes kept as ACAD_PROXY_ENTITY with their graphics, by class.
    std::map<std::string, std::size_t> keptAsProxy;
    bool Damaged() const { return crcErrors > 0 || !warnings.empty(); }
};

// Reads a DWG drawing (R13 .. 2018) into out, replacing it. Never throws;
// a file that cannot be read gives Status::Error with a one-line reason.
// A drawing whose damage is local (some objects, one page) is read as far as
// it goes; the report tells what was lost.
Status ReadDwg(const std::string& path, Drawing& out);
Status ReadDwg(const std::string& path, Drawing& out, ReadReport& report);
Status ReadDwgBuffer(const std::uint8_t* data, std::size_t size, Drawing& out, ReadReport& report);

} // namespace cad::dwg
