#pragma once

// What ezdxf, an independent reader, finds in a DXF file (see dxf_probe.py).

#include <map>
#include <string>
#include <vector>

struct ProbedEntity {
    std::string type, layer, linetype;
    long rgb = -1;
    int lineweight = -1;
    std::vector<double> numbers;
    std::string text;
};

struct DxfProbe {
    bool read = false;          // ezdxf could open the file
    int auditErrors = -1;
    std::vector<double> extents;  // $EXTMIN x y, $EXTMAX x y; empty when absent
    std::map<std::string, bool> layersOn;
    std::map<std::string, std::vector<double>> linetypes; // dash lengths (gaps negative)
    std::vector<ProbedEntity> entities;

    std::vector<ProbedEntity> OfType(const std::string& type) const;
};

DxfProbe probeDxf(const std::string& path);

// Whether the system interpreter with ezdxf is there to read DXF files.
bool haveEzdxf();
