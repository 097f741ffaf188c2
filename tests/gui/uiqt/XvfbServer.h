#pragma once
// A private X server for the embedding tests, so that they need no desktop and
// never show windows on one.
#include <string>

namespace uiqt_test {

// Starts Xvfb on a display number it picks itself and points $DISPLAY at it;
// false when no X server could be started.
bool StartXvfb();
void StopXvfb();

}  // namespace uiqt_test
