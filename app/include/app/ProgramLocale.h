#pragma once
// The program's locale, named "chs" where it was chosen by name: Chinese (zh_CN.UTF-8)
// when the system has it, else the environment's, with numbers always formatted the
// classic way so that no stream writes "1,200" into a command line or a file.
#include <locale>

namespace app {

std::locale ProgramLocale();
// Makes ProgramLocale() the global locale and teaches log4cplus the name "chs".
void InstallProgramLocale();

}  // namespace app
