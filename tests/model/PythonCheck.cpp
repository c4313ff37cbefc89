/*
 * Puts the script in a temporary file, since the pipe to python3's standard input carries the
 * input, and judges the run by its exit status.
 */
#include "tests/model/PythonCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace cpn::testing_support {

bool runPython(std::string_view script, std::string_view input)
{
    std::string path = testing::TempDir() + "cpn_check_XXXXXX.py";
    // The 3 is the length of ".py", the suffix mkstemps keeps behind the characters it replaces.
    const int fd = mkstemps(path.data(), 3);
    if (fd < 0)
        return false;
    close(fd);
    // The unnamed stream closes at the end of this statement, so the script is on file before
    // python3 opens it.
    std::ofstream(path, std::ios::binary) << script;
    FILE* pipe = popen(("python3 " + path).c_str(), "w");
    if (!pipe)
        return false;
    const bool written = std::fwrite(input.data(), 1, input.size(), pipe) == input.size();
    const int status = pclose(pipe);
    std::remove(path.c_str());
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace cpn::testing_support
