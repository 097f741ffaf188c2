// Compiled into every program that uses the test support (and the fuzz target).
// Sanitizer builds: the test programs themselves skip the same library caches
// as lsan.supp lists for the programs they start.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\nleak:libglib-2.0.so\nleak:libharfbuzz.so\nleak:libQt6\nleak:libxcb\n";
}
