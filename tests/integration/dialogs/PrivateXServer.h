#pragma once
// An Xvfb server of the test's own, so that the preview tests need no desktop and
// never show windows on one.
namespace dialogs_test {

// Starts Xvfb on a display it picks itself and points $DISPLAY at it; false when
// none could be started.
bool StartPrivateXServer();
void StopPrivateXServer();

}  // namespace dialogs_test
