#pragma once
// The program's standard output: whether a person watches it on a terminal, and what
// happens when its reader goes away.

namespace platform {

bool StdoutIsTerminal();

// Writing to a pipe whose reader has gone (`| head`) then fails instead of ending the
// program, so that a run goes on and finishes its report.
void IgnoreClosedOutput();

} // namespace platform
