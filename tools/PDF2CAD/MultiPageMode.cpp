#include "MultiPageMode.h"

#include <fstream>

namespace pdf2cad {

MultiPageMode ReadMultiPageMode(const std::string& settingsPath) {
    std::ifstream in(settingsPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The window writes its lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "multipagedxf(SINGLE)")
            return MultiPageMode::SingleFiles;
        if (line == "multipagedxf(ADDH)")
            return MultiPageMode::AddHorizontally;
    }
    return MultiPageMode::AddHorizontally;
}

} // namespace pdf2cad
