#pragma once

#include <string>

namespace outputfile {

// An output that appears under its final name only when complete. Where the
// file system allows, it is written as an unnamed file in the target folder
// (O_TMPFILE) that gets its name at Commit(), so that even a killed process
// leaves nothing behind; elsewhere under a hidden temporary name in the same
// folder, removed again when the object is destroyed uncommitted. Writers
// open TempPath() by name as they would any file.
class AtomicFile {
  public:
    explicit AtomicFile(std::string finalPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& TempPath() const { return m_tempPath; }
    const std::string& FinalPath() const { return m_finalPath; }

    // Gives the file its final name; false with `error`.
    bool Commit(std::string& error);

  private:
    std::string m_finalPath;
    std::string m_hiddenPath; // same folder, leading dot
    std::string m_tempPath;   // the unnamed file through /proc, or m_hiddenPath
    int m_unnamed = -1;       // descriptor of the unnamed file
    bool m_committed = false;
};

} // namespace outputfile
