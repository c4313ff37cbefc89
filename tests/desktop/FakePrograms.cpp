/*
 * Writes shell scripts into a scratch folder and makes that folder the whole of PATH, so that a
 * program looked up there is either a test's script or not found. The destructor puts the saved
 * PATH back.
 */
#include "tests/desktop/FakePrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace cpn::testing_support {

FakePrograms::FakePrograms() : savedPath(std::getenv("PATH") ? std::getenv("PATH") : "")
{
    setenv("PATH", folder.path.c_str(), 1);
}

FakePrograms::~FakePrograms()
{
    setenv("PATH", savedPath.c_str(), 1);
}

void FakePrograms::add(const std::string& name, const std::string& body)
{
    // The script calls mv by its full path, because PATH holds nothing but this folder while it
    // runs.
    const std::string script = file(name);
    // Written whole before the arguments file appears, so that a waiting test reads all of it.
    writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + script + ".part'\n/bin/mv '"
                           + script + ".part' '" + script + ".args'\n" + body + "\n");
    // Without the execute bit the script could not be started as a program.
    chmod(script.c_str(), 0755);
}

std::string FakePrograms::argumentsOf(const std::string& name) const
{
    return readBytes(file(name + ".args"));
}

bool FakePrograms::awaitFile(const std::string& name) const
{
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(file(name)))
            return true;
        usleep(10000);
    }
    return false;
}

} // namespace cpn::testing_support
