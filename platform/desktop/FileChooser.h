#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace cpn::desktop {

enum class ChooserAction { Open, Save };

struct ChooserRequest {
    ChooserAction action = ChooserAction::Open;
    std::string folder;       // where the chooser starts; empty for the chooser's own choice
    std::string proposedName; // the file name a save proposes
    std::string extension;    // without the dot, e.g. "cpk"
};

// The desktop's file chooser (zenity, else kdialog) as a program of its own, so that the host's main
// thread goes on while the user chooses. One chooser at a time; poll() takes its answer when it has
// ended, and destruction ends a chooser still open and drops its answer.
class FileChooser {
public:
    FileChooser() = default;
    ~FileChooser();
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    // False when a chooser is open already or neither program is there; nothing is chosen then.
    bool start(const ChooserRequest& request, std::function<void(const std::string& path)> onChosen);
    bool running() const { return child > 0; }

    // Never waits. When the chooser has ended with a path, calls the start's function with it (on the
    // caller's thread): what the chooser printed less its closing line feed, never cut short. A cancel, a
    // failure or an answer that cannot be a whole path calls nothing.
    void poll();

    // Ends an open chooser and forgets its answer.
    void cancel();

private:
    void readOutput();
    void reset();

    pid_t child = -1;
    int output = -1;
    std::string answer;
    std::function<void(const std::string&)> onChosen;
};

} // namespace cpn::desktop
