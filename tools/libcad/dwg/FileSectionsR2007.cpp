#include "FileSections.h"

namespace cad::dwg {

bool ReadSectionsR2007(std::span<const uint8_t> file, FileSections& out, std::string& error)
{
    (void)file;
    (void)out;
    error = "DWG 2007 (AC1021) files are not supported yet";
    return false;
}

} // namespace cad::dwg
