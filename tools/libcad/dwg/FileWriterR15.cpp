// R13-R2000 organisation: file header with section locators, (R2000) aux header,
// preview, header variables, classes, the objects at absolute offsets, the object map,
// the second file header, the template.
#include "Checksums.h"
#include "FileParts.h"
#include "ObjectMapWriter.h"
#include "SecondHeaderR15.h"
#include "WriterTypes.h"

namespace cad::dwg {
namespace {

constexpr uint8_t kHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                    0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
// The header CRC is xor-ed with a value that depends on the number of locators.
constexpr uint16_t kLocatorXor[] = {0, 0, 0, 0xA598, 0x8101, 0x3CC4, 0x8461};

enum Locator { kHeaderVars, kClasses, kObjectMap, kFreeSpace, kTemplate, kAuxHeader };

struct Placed {
    uint32_t at = 0, size = 0;
};

std::vector<SectionLocator> Locators(const Placed* loc, int count) {
    std::vector<SectionLocator> out;
    for (int i = 0; i < count; ++i)
        out.push_back(SectionLocator{uint8_t(i), loc[i].at, loc[i].size});
    return out;
}

SecondHeaderHandles HandlesOf(const EncodedDrawing& d) {
    const RootHandles& r = d.roots;
    return {d.handseed,    r.blockControl, r.layerControl,   r.styleControl, r.linetypeControl,
            r.viewControl, r.ucsControl,   r.vportControl,   r.appidControl, r.dimstyleControl,
            r.vxControl,   r.namedObjects, r.mlineStyleDict, r.groupDict};
}

Placed Append(std::vector<uint8_t>& file, const std::vector<uint8_t>& part) {
    Placed p{uint32_t(file.size()), uint32_t(part.size())};
    file.insert(file.end(), part.begin(), part.end());
    return p;
}

} // namespace

bool LayOutFileR15(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error) {
    const FileVersion* fv = FindFileVersion(d.version);
    if (!fv || fv->organisation != Organisation::Locators) {
        error = "not a R13-R2000 version";
        return false;
    }
    const int locators = fv->file >= Version::R2000 ? 6 : 5;
    const std::size_t headerSize = 0x19 + locators * 9 + 2 + 16;
    file.assign(headerSize, 0);
    for (int i = 0; i < 6; ++i)
        file[i] = uint8_t(fv->magic[i]);
    // Readers take the maintenance release from either byte: both say the same.
    file[0x0B] = file[0x12] = uint8_t(d.maintenance);
    file[0x0C] = 1;
    file[0x11] = fv->file >= Version::R14 ? 0x21 : 0; // the writing application's version
    SetLe(file, 0x13, uint16_t(d.codePage), 2);
    SetLe(file, 0x15, uint32_t(locators), 4);

    Placed loc[6];
    if (locators > kAuxHeader)
        loc[kAuxHeader] = Append(file, AuxHeaderBytes(d, *fv));
    SetLe(file, 0x0D, uint32_t(file.size()), 4);
    Append(file, EmptyPreviewBytes());
    loc[kHeaderVars] = Append(file, d.header);
    loc[kClasses] = Append(file, d.classes);

    std::vector<uint8_t> map;
    if (!AppendObjects(d.objects, file, map, error))
        return false;
    loc[kObjectMap] = Append(file, map);

    // The second header repeats the locators, the template's among them, and comes
    // before it: its size does not depend on the addresses it holds.
    const std::vector<uint8_t> tmpl = TemplateBytes(d);
    loc[kTemplate].size = uint32_t(tmpl.size());
    SecondHeaderR15 second{
        uint32_t(file.size()),   d.version,   d.maintenance, file[0x11], uint16_t(d.codePage),
        Locators(loc, locators), HandlesOf(d)};
    loc[kTemplate].at = second.at + uint32_t(SecondHeaderBytes(second).size());
    second.sections = Locators(loc, locators);
    Append(file, SecondHeaderBytes(second));
    Append(file, tmpl);

    for (int i = 0; i < locators; ++i) {
        std::size_t p = 0x19 + std::size_t(i) * 9;
        file[p] = uint8_t(i);
        SetLe(file, p + 1, loc[i].at, 4);
        SetLe(file, p + 5, loc[i].size, 4);
    }
    std::size_t crcAt = 0x19 + std::size_t(locators) * 9;
    SetLe(file, crcAt, Crc16(0, file.data(), crcAt) ^ kLocatorXor[locators], 2);
    std::copy(kHeaderEnd, kHeaderEnd + 16, file.begin() + crcAt + 2);
    return true;
}

} // namespace cad::dwg
