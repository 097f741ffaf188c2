#pragma once
// The report on disk: written line by line as files end, each line flushed, so that
// whatever stops the run the report holds every file that ended before.
#include <fstream>
#include <string>

namespace batch {

class ReportFile {
  public:
    // No path: nothing is written.
    bool Open(const std::string& path);
    void WriteLine(const std::string& line);

  private:
    std::ofstream m_out;
};

} // namespace batch
