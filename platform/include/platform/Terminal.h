#pragma once
// Whether the program's standard output is a terminal a person watches.

namespace platform {

bool StdoutIsTerminal();

} // namespace platform
