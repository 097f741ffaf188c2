#pragma once
// A folder of intermediate files for one run alone, inside the program's work folder
// (or the system's temporary folder where an installation is read-only): several batches (the tasks
// of a job array on one node, or a batch beside the window) then never name the same intermediate
// file. Removed at the end when empty.
#include <string>

namespace batch {

class RunWorkFolder {
  public:
    explicit RunWorkFolder(const std::string& moduleDir);
    ~RunWorkFolder();
    RunWorkFolder(const RunWorkFolder&) = delete;
    RunWorkFolder& operator=(const RunWorkFolder&) = delete;

    // With trailing "/"; empty when no folder could be made.
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

} // namespace batch
