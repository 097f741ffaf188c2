#include "platform/Terminal.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

bool StdoutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

void IgnoreClosedOutput() {
    signal(SIGPIPE, SIG_IGN);
}

} // namespace platform
