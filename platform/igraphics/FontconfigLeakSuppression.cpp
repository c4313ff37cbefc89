// Built into programs only under the sanitizers: fontconfig keeps parts of the configuration it parses
// unreachable for the life of the process, which is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
