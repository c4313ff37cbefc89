#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace cpn::testing_support {

namespace {

constexpr int kServerFd = 3;

// The display number Xvfb writes once it accepts connections, or empty after ten seconds.
std::string readDisplayNumber(int fd)
{
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, 10000) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    return number;
}

} // namespace

void XvfbDisplay::SetUp()
{
    std::string folder = ::testing::TempDir() + "cpn_home_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    home = folder;
    setenv("HOME", home.c_str(), 1);

    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        // The server goes with the test program, even when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(ends[1], kServerFd);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(kServerFd);
        // No reset when the last client leaves: a test connecting during one would find no server.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset", nullptr);
        _exit(127);
    }
    close(ends[1]);
    const std::string number = readDisplayNumber(ends[0]);
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display number (Debian: xvfb)";
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

void XvfbDisplay::TearDown()
{
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    std::error_code ignored;
    if (!home.empty())
        std::filesystem::remove_all(home, ignored);
}

} // namespace cpn::testing_support
