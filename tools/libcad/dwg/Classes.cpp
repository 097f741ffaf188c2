#include "Classes.h"
#include "SectionFrame.h"

#include <cstring>

#include "Checksums.h"
#include "Streams.h"

namespace cad::dwg {
bool ReadClasses(const std::vector<uint8_t>& sec, Version v, int maintenance, int codePage,
                 std::vector<ClassDef>& out, std::string& error,
                 std::vector<std::string>& warnings) {
    SectionBody frame;
    if (!OpenSectionFrame(sec, kClassesSentinel, v, maintenance, "classes", frame, error, warnings))
        return false;
    const uint32_t size = frame.size;
    Streams s(frame.Reader(sec, v, codePage));
    try {
        size_t endBit = size * 8;
        if (v >= Version::R2007) {
            endBit = size_t(uint32_t(s.dat.RL()));
            endBit = s.LocateStrings(endBit);
        }
        // From 2004 on the section declares its highest class number: the list
        // ends with that class, so trailing padding cannot pass for one.
        int maxNumber = -1;
        if (v >= Version::R2004) {
            maxNumber = s.dat.BS();
            s.dat.RC();
            s.dat.RC();
            s.dat.B();
        }
        // Stop a little before the end: the last bits are padding.
        while (s.dat.bitPos() + 18 < endBit &&
               (maxNumber < 0 || out.empty() || out.back().number < maxNumber)) {
            ClassDef c;
            c.number = s.dat.BS();
            c.proxyFlags = s.dat.BS();
            c.appName = s.TV();
            c.cppName = s.TV();
            c.dxfName = s.TV();
            c.wasZombie = s.dat.B();
            c.isEntity = s.dat.BS() == 0x1F2;
            if (v >= Version::R2004) {
                c.instances = s.dat.BL();
                s.dat.BS();
                s.dat.BS();
                s.dat.BL();
                s.dat.BL();
            }
            out.push_back(std::move(c));
            if (out.size() > 65536)
                throw DwgError("too many classes");
        }
    } catch (const DwgError& e) {
        if (out.empty()) {
            error = std::string("classes: ") + e.what();
            return false;
        }
        warnings.push_back(std::string("classes truncated: ") + e.what());
    }
    return true;
}

const ClassDef* FindClass(const std::vector<ClassDef>& classes, int type) {
    // Usually the n-th class has number 500 + n: try that first.
    const size_t i = size_t(type - 500);
    if (type >= 500 && i < classes.size() && classes[i].number == type)
        return &classes[i];
    for (const ClassDef& c : classes)
        if (c.number == type)
            return &c;
    return nullptr;
}

} // namespace cad::dwg
