#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "BitReader.h"
#include "HeaderVarsWriter.h"

namespace cad::dwg {

// The header variables the drawing model takes over, plus the handles that
// lead to tables and dictionaries.
struct HeaderVars {
    bool valid = false;
    Point3 insBase, extMin, extMax;
    Point2 limMin, limMax;
    Point3 pInsBase, pExtMin, pExtMax;
    Point2 pLimMin, pLimMax;
    double ltScale = 1, textSize = 2.5, pdSize = 0, dimScale = 1, angBase = 0, celtScale = 1;
    double tdCreate = 0, tdUpdate = 0;
    int pdMode = 0, lUnits = 2, lUPrec = 4, aUnits = 0, aUPrec = 0, insUnits = 0;
    bool angDir = false, tileMode = true, lwDisplay = false, fillMode = true;
    int celWeight = -1;
    Color ceColor;
    uint64_t handSeed = 0;
    uint64_t cLayer = 0, textStyle = 0, cLtype = 0, dimStyle = 0;
    uint64_t blockControl = 0, layerControl = 0, styleControl = 0, ltypeControl = 0,
             viewControl = 0, ucsControl = 0, vportControl = 0, appidControl = 0,
             dimstyleControl = 0;
    uint64_t dictGroup = 0, dictMlineStyle = 0, dictNamed = 0, dictLayouts = 0,
             dictPlotSettings = 0, dictPlotStyles = 0;
    uint64_t paperSpace = 0, modelSpace = 0, ltByLayer = 0, ltByBlock = 0, ltContinuous = 0;
    std::string fingerprintGuid, versionGuid, menuName;
    // Every stored variable through the writer's table (empty when that read failed).
    std::vector<HeaderValue> values;
};

// Reads the header variables section (sentinel first). Returns false with a
// reason when it cannot; vars then holds the variables read so far.
bool ReadHeaderVars(const std::vector<uint8_t>& section, Version v, int maintenance, int codePage,
                    HeaderVars& vars, std::string& error, std::vector<std::string>& warnings);

} // namespace cad::dwg
