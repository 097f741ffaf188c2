#include "acis/ModelerData.h"

#include <algorithm>

#include "acis/SabText.h"
#include "acis/SatText.h"

namespace cad::acis {

bool IsModelerKind(std::string_view k) {
    return k == "3DSOLID" || k == "REGION" || k == "BODY" || k == "SURFACE" ||
           k == "PLANESURFACE" || k == "EXTRUDEDSURFACE" || k == "REVOLVEDSURFACE" ||
           k == "LOFTEDSURFACE" || k == "SWEPTSURFACE" || k == "NURBSURFACE";
}

namespace {
char Flip(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 ? char(159 - u) : c;
}
} // namespace

std::string Decipher(std::string_view g, bool dxfGroup) {
    std::string out;
    out.reserve(g.size());
    for (size_t i = 0; i < g.size(); ++i) {
        // A DXF text writes a literal caret as "^ ".
        out += Flip(g[i]);
        if (dxfGroup && g[i] == '^' && i + 1 < g.size() && g[i + 1] == ' ')
            ++i;
    }
    return out;
}

std::string Encipher(std::string_view s, bool dxfGroup) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        char f = Flip(c);
        out += f;
        if (dxfGroup && f == '^')
            out += ' ';
    }
    return out;
}

std::string ModelerData(const UnknownEntity& u) {
    if (!u.modelerData.empty())
        return u.modelerData;
    std::string sat;
    bool any = false;
    for (const Tag& t : u.tags) {
        if (t.code == 1) {
            if (any)
                sat += '\n';
            sat += Decipher(t.value);
            any = true;
        } else if (t.code == 3 && any) {
            sat += Decipher(t.value);
        }
    }
    if (any)
        sat += '\n';
    return sat;
}

void AppendSatGroups(std::string_view sat, Tags& out, bool dxfText) {
    size_t start = 0;
    while (start < sat.size()) {
        size_t end = sat.find('\n', start);
        if (end == std::string_view::npos)
            end = sat.size();
        std::string line = Encipher(sat.substr(start, end - start), dxfText);
        start = end + 1;
        size_t k = 0;
        do {
            // A piece ends before 255 characters, and never between a caret and its space.
            size_t n = std::min<size_t>(255, line.size() - k);
            if (k + n < line.size() && line[k + n - 1] == '^' && line[k + n] == ' ')
                --n;
            out.push_back(Tag(k == 0 ? 1 : 3, line.substr(k, n)));
            k += n;
        } while (k < line.size());
    }
}

} // namespace cad::acis

namespace cad::acis {

void PrepareBodies(Drawing& d, Version v, bool binaryDxf, std::vector<std::string>& dropped) {
    for (Block& b : d.blocks)
        std::erase_if(b.entities, [&](Entity& e) {
            auto* u = e.As<UnknownEntity>();
            if (!u || !IsModelerKind(u->dxfName))
                return false;
            bool text = std::ranges::any_of(u->tags, [](const Tag& t) { return t.code == 1; });
            std::string sat;
            if (text && v >= Version::AC1027) {
                // 2013+ keeps bodies in ACDSDATA, in the binary form.
                SabConversion c = SatToSab(ModelerData(*u));
                if (c.bytes) {
                    u->modelerData = std::move(*c.bytes);
                    std::erase_if(u->tags, [](const Tag& t) {
                        return t.code == 1 || t.code == 3 || t.code == 70;
                    });
                    return false;
                }
                sat = ModelerData(*u); // kept as text, which our reader reads
            } else if (text) {
                sat = ModelerData(*u);
            } else if (!u->modelerData.empty() && v < Version::AC1027) {
                SatConversion c = SabToSat(u->modelerData);
                if (!c.text) {
                    dropped.push_back(u->dxfName + " (binary modeler data)");
                    return true;
                }
                sat = std::move(*c.text);
                u->modelerData.clear();
            } else {
                return false;
            }
            // The format version and the SAT lines follow the subclass marker; before 2013
            // the entity has no revision flag or id (290, 2) of the binary form.
            Tags groups;
            AppendSatGroups(sat, groups, !binaryDxf);
            Tags kept;
            bool inGeometry = false;
            for (const Tag& t : u->tags) {
                if (t.code == 100)
                    inGeometry = t.value == "AcDbModelerGeometry";
                bool old = v < Version::AC1027 && (t.code == 290 || t.code == 2);
                if (t.code == 1 || t.code == 3 || t.code == 70 || (inGeometry && old))
                    continue;
                kept.push_back(t);
                if (t.code == 100 && inGeometry) {
                    kept.push_back(Tag(70, 1));
                    kept.insert(kept.end(), groups.begin(), groups.end());
                }
            }
            u->tags = std::move(kept);
            return false;
        });
}

} // namespace cad::acis
