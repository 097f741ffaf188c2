#include "platform/Terminal.h"

#include <unistd.h>

namespace platform {

bool StdoutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

} // namespace platform
