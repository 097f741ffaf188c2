#include "FileParts.h"

#include <cmath>
#include <string_view>

namespace cad::dwg {

void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void SetLe(std::vector<uint8_t>& out, std::size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + i] = uint8_t(v >> (8 * i));
}

namespace {

// Julian day and milliseconds of the day, as the aux header stores dates.
void PutDate(std::vector<uint8_t>& out, double julian) {
    double day = std::floor(julian);
    PutLe(out, uint32_t(day), 4);
    PutLe(out, uint32_t(std::lround((julian - day) * 86400000.0)), 4);
}

} // namespace

std::vector<uint8_t> AuxHeaderBytes(const EncodedDrawing& d, const FileVersion& fv) {
    std::vector<uint8_t> out = {0xFF, 0x77, 0x01};
    const uint16_t code = fv.auxCode, maint = uint16_t(d.maintenance);
    const uint32_t saves = 1;
    PutLe(out, code, 2);
    PutLe(out, maint, 2);
    PutLe(out, saves, 4);
    PutLe(out, 0xFFFFFFFFu, 4);
    PutLe(out, saves, 2); // saves part 1
    PutLe(out, 0, 2);     // part 2
    PutLe(out, 0, 4);
    for (int i = 0; i < 2; ++i) {
        PutLe(out, code, 2);
        PutLe(out, maint, 2);
    }
    for (uint16_t v : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001})
        PutLe(out, v, 2);
    for (int i = 0; i < 5; ++i)
        PutLe(out, 0, 4);
    PutDate(out, d.createDate);
    PutDate(out, d.updateDate);
    PutLe(out, d.handseed < 0x7FFFFFFF ? uint32_t(d.handseed) : 0xFFFFFFFFu, 4);
    PutLe(out, 0, 4); // educational plot stamp
    PutLe(out, 0, 2);
    PutLe(out, saves, 2);
    for (int i = 0; i < 3; ++i)
        PutLe(out, 0, 4);
    PutLe(out, saves, 4);
    for (int i = 0; i < 4; ++i)
        PutLe(out, 0, 4);
    if (fv.file >= Version::R2018)
        for (int i = 0; i < 3; ++i)
            PutLe(out, 0, 2);
    return out;
}

std::vector<uint8_t> TemplateBytes(const EncodedDrawing& d) {
    std::vector<uint8_t> out;
    PutLe(out, 0, 2); // no description
    PutLe(out, uint16_t(d.measurement), 2);
    return out;
}

std::vector<uint8_t> SummaryInfoBytes(const EncodedDrawing& d) {
    std::vector<uint8_t> out;
    // Title, subject, author, keywords, comments, last saved by, revision, hyperlink base:
    // each a length of one and its terminating zero (a 16-bit one from 2007 on).
    const int unit = d.version >= Version::R2007 ? 2 : 1;
    for (int i = 0; i < 8; ++i) {
        PutLe(out, 1, 2);
        PutLe(out, 0, unit);
    }
    PutLe(out, 0, 8); // total editing time
    PutDate(out, d.createDate);
    PutDate(out, d.updateDate);
    PutLe(out, 0, 2); // no custom properties
    PutLe(out, 0, 8);
    return out;
}

std::vector<uint8_t> RevHistoryBytes() {
    std::vector<uint8_t> out;
    for (uint32_t v : {0u, 0u, 1u, 0u})
        PutLe(out, v, 4);
    return out;
}

std::vector<uint8_t> ObjFreeSpaceBytes(const EncodedDrawing& d) {
    // From 2010 on the counts are 64-bit and the objects' offset is not stored (2007 files
    // keep the 2004 form).
    const bool wide = d.version >= Version::R2010;
    const int n = wide ? 8 : 4;
    std::vector<uint8_t> out;
    PutLe(out, 0, n);
    PutLe(out, d.objects.size(), n);
    PutDate(out, d.updateDate);
    if (!wide)
        PutLe(out, 0, 4);
    out.push_back(4);
    for (uint64_t v : {0x32u, 0u, 0x64u, 0u, 0x200u, 0u, 0xFFFFFFFFu, 0u})
        PutLe(out, v, n);
    return out;
}

namespace {

// A 16-bit count of UTF-16 units with the terminating zero, then the units.
void PutText16(std::vector<uint8_t>& out, std::string_view ascii) {
    PutLe(out, ascii.size() + 1, 2);
    for (char c : ascii)
        PutLe(out, uint8_t(c), 2);
    PutLe(out, 0, 2);
}

// The application's name and texts, as both the application and its history record hold
// them after their class version.
void PutAppInfoList(std::vector<uint8_t>& out) {
    PutText16(out, "AppInfoDataList");
    PutLe(out, 3, 4);
    const std::string_view parts[] = {
        "1.0", "Quillon",
        "<ProductInformation name =\"Quillon\" build_version=\"1.0\" registry_version=\"1.0\" "
        "install_id_string=\"Quillon\" registry_localeID=\"1033\"/>"};
    for (std::string_view part : parts) {
        out.insert(out.end(), 16, 0); // checksum, not checked by readers
        PutText16(out, part);
    }
}

} // namespace

std::vector<uint8_t> AppInfoBytes() {
    std::vector<uint8_t> out;
    PutLe(out, 3, 4);
    PutAppInfoList(out);
    return out;
}

std::vector<uint8_t> AppInfoHistoryBytes() {
    std::vector<uint8_t> out(32, 0); // the record's identification, which we do not keep
    PutLe(out, 0, 4);
    PutAppInfoList(out);
    return out;
}

std::vector<uint8_t> EmptyPreviewBytes() {
    static const uint8_t kBegin[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                       0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
    static const uint8_t kEnd[16] = {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7,
                                     0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4};
    std::vector<uint8_t> out(kBegin, kBegin + 16);
    PutLe(out, 1, 4); // the count byte
    out.push_back(0); // no images
    out.insert(out.end(), kEnd, kEnd + 16);
    return out;
}

} // namespace cad::dwg
