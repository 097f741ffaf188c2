#include "conversion/ConvertJob.h"

namespace conversion {

void ConvertJob::SetCmdLine(const CommandLine& cmd) {
    strCmdLine = cmd.Render();
    argvCmdLine = cmd.Argv();
}

void ConvertJob::SetCmdLine2(const CommandLine& cmd) {
    strCmdLine2 = cmd.Render();
    argvCmdLine2 = cmd.Argv();
}

}  // namespace conversion
