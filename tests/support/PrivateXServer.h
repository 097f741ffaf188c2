#pragma once
// An Xvfb server of a test's own, so that tests that need X11 need no desktop and
// never show windows on one.
#include <string>

namespace test_support {

class PrivateXServer {
public:
    // Starts Xvfb on a display number the server picks itself (no race with other
    // test runs); Name() is empty when none could be started.
    PrivateXServer();
    ~PrivateXServer();  // ends the server
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Name() const { return m_name; }  // ":N"
    // Points $DISPLAY at this server; false when it is not running.
    bool Export() const;
    // `xwininfo -root -tree` of this display.
    std::string WindowTree() const;

private:
    int m_pid = -1;
    std::string m_name;
};

}  // namespace test_support
