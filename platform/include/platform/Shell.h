#pragma once
// Handing files and folders to the desktop, and starting programs that run on their
// own. Nothing here waits for the started program; it is reaped later, never killed.
#include <string>

#include "platform/Process.h"

namespace platform {

// Starts the program and lets it run on its own: the call returns at once, the child
// is reaped in the background of later calls and is not killed when this process
// ends. false when it could not be started.
bool LaunchDetached(const ProcessSpec& spec);

// Opens a file or folder with the desktop's default handler (xdg-open). The path is
// passed as one argument whatever it contains; a relative path is made absolute so
// that it can never be read as an option. false when no handler could be started.
bool OpenWithDefaultHandler(const std::string& path);

// Shows the folder in the desktop's file manager.
bool ShowFolderInFileManager(const std::string& folder);

}  // namespace platform
