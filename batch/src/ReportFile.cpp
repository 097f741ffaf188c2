#include "batch/ReportFile.h"

namespace batch {

bool ReportFile::Open(const std::string& path) {
    if (path.empty())
        return true;
    m_out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    return m_out.is_open();
}

void ReportFile::WriteLine(const std::string& line) {
    if (!m_out.is_open())
        return;
    m_out << line << '\n';
    m_out.flush();
}

} // namespace batch
