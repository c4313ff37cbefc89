/*
 * Runs an external file dialog as a child process and collects the path it prints through a
 * non-blocking pipe. start() picks the program, spawns it and keeps the read end. poll() has to be
 * called repeatedly: it drains the pipe and, once the child has ended, hands the first line to the
 * callback. The child id doubles as the running mark, so poll() and cancel() clear it together
 * with the pipe, the answer and the callback.
 */
#include "platform/desktop/FileChooser.h"

#include "platform/desktop/FindProgram.h"
#include "platform/desktop/SpawnProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace cpn::desktop {

namespace {

// A path is a line; anything longer than this is not an answer.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

std::string inFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::vector<std::string> zenityArguments(const ChooserRequest& request)
{
    std::vector<std::string> arguments{"--file-selection"};
    if (request.action == ChooserAction::Save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
        arguments.push_back("--filename=" + inFolder(request.folder, request.proposedName));
    } else if (!request.folder.empty()) {
        // The empty name leaves a trailing slash, /home/a/ for /home/a, so the value names the
        // folder itself and not an entry of its parent.
        arguments.push_back("--filename=" + inFolder(request.folder, ""));
    }
    if (!request.extension.empty())
        arguments.push_back("--file-filter=*." + request.extension);
    return arguments;
}

std::vector<std::string> kdialogArguments(const ChooserRequest& request)
{
    const bool save = request.action == ChooserAction::Save;
    std::vector<std::string> arguments{save ? "--getsavefilename" : "--getopenfilename",
                                       save ? inFolder(request.folder, request.proposedName) : request.folder};
    if (!request.extension.empty())
        arguments.push_back("*." + request.extension);
    return arguments;
}

} // namespace

FileChooser::~FileChooser()
{
    cancel();
}

bool FileChooser::start(const ChooserRequest& request, std::function<void(const std::string&)> chosen)
{
    if (running())
        return false;
    std::string program = findProgram("zenity");
    std::vector<std::string> arguments;
    if (!program.empty()) {
        arguments = zenityArguments(request);
    } else {
        program = findProgram("kdialog");
        if (program.empty())
            return false;
        arguments = kdialogArguments(request);
    }
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other programs the process starts; non-blocking lets
    // readOutput() return when nothing has been written yet.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    child = spawnProgram(program, arguments, pipeEnds[1]);
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return false;
    }
    output = pipeEnds[0];
    answer.clear();
    onChosen = std::move(chosen);
    return true;
}

void FileChooser::poll()
{
    if (!running())
        return;
    readOutput();
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return;
    // The child may have written between the first read and its exit, so the rest is fetched
    // before the answer is used.
    readOutput();
    const bool chosen = ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string path = answer.substr(0, answer.find('\n'));
    // The callback is moved out and the state reset before the call, so the callback can itself
    // start() a new chooser.
    auto deliver = std::move(onChosen);
    child = -1;
    reset();
    if (chosen && !path.empty() && deliver)
        deliver(path);
}

void FileChooser::cancel()
{
    if (!running())
        return;
    kill(child, SIGKILL);
    // Reaps the killed child so that no zombie stays; a wait interrupted by a signal is begun
    // again.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    reset();
}

void FileChooser::readOutput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got <= 0)
            return;
        // Past the limit, bytes are still read but thrown away, so the child does not block on a
        // full pipe. The test precedes the append, so the answer can exceed the limit by up to
        // 4095 bytes.
        if (answer.size() < kMaxAnswerBytes)
            answer.append(buffer, size_t(got));
    }
}

void FileChooser::reset()
{
    if (output >= 0)
        close(output);
    output = -1;
    answer.clear();
    onChosen = nullptr;
}

} // namespace cpn::desktop
