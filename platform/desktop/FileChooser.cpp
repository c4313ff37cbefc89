#include "platform/desktop/FileChooser.h"

#include "platform/desktop/FindProgram.h"
#include "platform/desktop/SpawnProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace cpn::desktop {

namespace {

// A path and its line feed; anything longer than this is not an answer.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

// The chooser prints the path and one line feed. A file name may hold line feeds of its own, so only that last
// one goes; an answer that cannot be a whole path (cut by the limit, or holding a zero byte) gives none.
std::string pathOf(std::string answer)
{
    if (answer.size() > kMaxAnswerBytes || answer.find('\0') != std::string::npos)
        return {};
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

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
    // Only our end waits for nothing: the chooser writes as any program does, blocking while the pipe is full.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    if (fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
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
    readOutput();
    const bool chosen = ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string path = pathOf(std::move(answer));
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
        // One byte over the limit is kept, so that an answer too long for it is known as such.
        if (answer.size() <= kMaxAnswerBytes)
            answer.append(buffer, std::min(size_t(got), kMaxAnswerBytes + 1 - answer.size()));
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
