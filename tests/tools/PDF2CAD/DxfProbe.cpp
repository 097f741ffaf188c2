#include "DxfProbe.h"

#include "PdfFixtures.h"

#include <sstream>

std::vector<ProbedEntity> DxfProbe::OfType(const std::string& type) const
{
    std::vector<ProbedEntity> found;
    for (const ProbedEntity& e : entities)
        if (e.type == type)
            found.push_back(e);
    return found;
}

DxfProbe probeDxf(const std::string& path)
{
    const std::string script = QUILLON_SOURCE_DIR "/tests/tools/PDF2CAD/dxf_probe.py";
    std::istringstream out(pdftest::commandOutput("/usr/bin/python3 '" + script + "' '" + path + "' 2>/dev/null"));
    DxfProbe probe;
    std::string line;
    while (std::getline(out, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "AUDIT") {
            fields >> probe.auditErrors;
            probe.read = true;
        } else if (kind == "EXTENTS") {
            double v = 0;
            while (fields >> v)
                probe.extents.push_back(v);
        } else if (kind == "LAYER") {
            std::string name, state;
            fields >> name >> state;
            probe.layersOn[name] = state == "on";
        } else if (kind == "LTYPE") {
            std::string name;
            fields >> name;
            double length = 0;
            while (fields >> length)
                probe.linetypes[name].push_back(length);
            probe.linetypes[name]; // present even without dashes
        } else if (kind == "ENTITY") {
            ProbedEntity e;
            fields >> e.type >> e.layer >> e.rgb >> e.lineweight >> e.linetype;
            std::string word;
            while (fields >> word && word != "|")
                e.numbers.push_back(std::stod(word));
            if (word == "|") {
                std::getline(fields, e.text);
                if (!e.text.empty() && e.text.front() == ' ')
                    e.text.erase(0, 1);
            }
            probe.entities.push_back(e);
        }
    }
    return probe;
}

bool haveEzdxf()
{
    return pdftest::commandWorks("/usr/bin/python3 -c 'import ezdxf'");
}
