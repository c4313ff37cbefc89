#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cpn::desktop {

// Starts the program at `path` with these arguments (argument 0 is the path), without a shell, with the
// standard input from /dev/null and the standard output into `outputFd` (or /dev/null when it is -1).
// The child's process id, or -1 when it could not start.
pid_t spawnProgram(const std::string& path, const std::vector<std::string>& arguments, int outputFd);

// Starts the program as above with no output and lets it go: nobody waits for it, and it leaves no zombie.
bool launchDetached(const std::string& path, const std::vector<std::string>& arguments);

} // namespace cpn::desktop
