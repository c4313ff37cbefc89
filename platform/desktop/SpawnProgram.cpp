/*
 * Starts other programs without a shell in two ways. spawnProgram() leaves the caller a child to
 * wait for, while launchDetached() forks twice and waits only for the short-lived middle process.
 */
#include "platform/desktop/SpawnProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace cpn::desktop {

namespace {

// The array borrows the strings' own buffers, so both parameters must outlive it unchanged. The
// closing null is the end mark exec needs.
std::vector<char*> argumentVector(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> vector{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    return vector;
}

} // namespace

pid_t spawnProgram(const std::string& path, const std::vector<std::string>& arguments, int outputFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate made in the child has no close-on-exec flag, so a pipe end opened with
    // O_CLOEXEC still reaches the program as its standard output.
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argumentVector(path, arguments);
    pid_t child = -1;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

bool launchDetached(const std::string& path, const std::vector<std::string>& arguments)
{
    // A child that starts the program and ends at once: the program is then the init process's to reap.
    std::vector<char*> argv = argumentVector(path, arguments);
    // The argument array is built before this point because filling it allocates memory, which the
    // child of a threaded process must not do.
    const pid_t middle = fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        // Only async-signal-safe calls after fork: the host may run other threads.
        const pid_t program = fork();
        if (program == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            execve(argv[0], argv.data(), environ);
            // Reached only when execve fails; _exit skips the exit handlers and stream buffers
            // copied from the host.
            _exit(127);
        }
        _exit(program < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Zero means the second fork worked; a failing execve ends the grandchild alone and does not
    // show here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace cpn::desktop
