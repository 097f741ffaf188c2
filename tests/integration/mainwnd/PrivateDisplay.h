#pragma once
// A private X server for one test (Xvfb, display number chosen by the server), and
// a look at its window tree.
#include <string>

class PrivateDisplay {
public:
    PrivateDisplay();   // starts Xvfb; Name() is empty when it could not
    ~PrivateDisplay();  // ends it
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& Name() const { return m_name; }  // ":N"
    // `xwininfo -root -tree` of this display.
    std::string WindowTree() const;

private:
    int m_pid = -1;
    std::string m_name;
};
