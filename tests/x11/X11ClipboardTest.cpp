/*
 * Exercises a ChildWindow's clipboard against other X clients: an xclip process, an owner thread
 * that replies in one property, and a peer window that never replies. When the window serves text,
 * the test has to dispatch it while the reader waits. When it takes text, clipboardText is called
 * once and the other side runs in its own process or thread. Ownership lives in the server, so the
 * tests synchronise or poll after changing it, before they rely on it.
 */
#include <gtest/gtest.h>

#include "platform/x11/ChildWindow.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/x11/XPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace cpn::x11 {
namespace {

using testing_support::XPeer;

// Registered during static initialisation, so the display is set up before the first test runs;
// googletest owns the object.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new testing_support::XvfbDisplay);

// 1,048,576 bytes, the largest text the tests expect to be taken.
constexpr size_t kLimit = size_t(1) << 20;

// Debian's xclip, a clipboard client nobody here wrote, with its standard input or output on a pipe.
struct Xclip {
    pid_t pid = -1;
    int pipeEnd = -1;

    Xclip(const std::vector<std::string>& arguments, bool writesOutput)
    {
        int ends[2];
        // Close-on-exec keeps the child from inheriting both ends. The copy made by dup2 lacks the
        // flag, so only its standard stream survives; a write end left open in the child would
        // keep its own input from ever ending.
        EXPECT_EQ(0, pipe2(ends, O_CLOEXEC));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writesOutput ? ends[1] : ends[0], writesOutput ? 1 : 0);
        std::vector<char*> argv{const_cast<char*>("xclip")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(0, posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ)) << "Debian: xclip";
        posix_spawn_file_actions_destroy(&actions);
        // The child has its copy by now. If this process kept the write end of an output pipe,
        // reading would never reach end of file.
        close(writesOutput ? ends[1] : ends[0]);
        pipeEnd = writesOutput ? ends[0] : ends[1];
    }

    ~Xclip()
    {
        if (pipeEnd >= 0)
            close(pipeEnd);
        if (pid > 0) {
            // xclip may still be waiting for requests, so it is killed first; waitpid then returns
            // soon and leaves no zombie.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void write(const std::string& text)
    {
        // A pipe takes only part of a large text at a time, so writing continues from what was
        // accepted.
        for (size_t done = 0; done < text.size();) {
            const ssize_t wrote = ::write(pipeEnd, text.data() + done, text.size() - done);
            ASSERT_GT(wrote, 0);
            done += size_t(wrote);
        }
        // xclip reads its input to the end before it takes the selection, so the pipe has to be
        // closed here. The -1 keeps the destructor from closing the number a second time.
        close(pipeEnd);
        pipeEnd = -1;
    }

    // Reads xclip's output to its end while the window serves its requests.
    std::string readWhileServing(ChildWindow& window)
    {
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready[2] = {{pipeEnd, POLLIN, 0}, {window.fileDescriptor(), POLLIN, 0}};
            // Both descriptors are watched because xclip prints nothing until its request is
            // answered; blocking on the pipe alone would leave each side waiting for the other.
            poll(ready, 2, 50);
            window.dispatch([](const WindowEvent&) {});
            // Once the writer has gone and the pipe is empty, poll may report only POLLHUP; read
            // then returns 0 and ends the loop.
            if (ready[0].revents & (POLLIN | POLLHUP)) {
                char buffer[65536];
                const ssize_t got = read(pipeEnd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                output.append(buffer, size_t(got));
            }
        }
        // After ten seconds this returns what has arrived, so a stalled transfer fails the
        // comparison instead of hanging the test.
        return output;
    }
};

// Asks the server every 10 ms until the clipboard has an owner, or has none when `owned` is false,
// and gives up after five seconds. Polling is needed because the change happens in another
// process.
bool awaitOwner(XPeer& peer, bool owned)
{
    const Atom clipboard = XInternAtom(peer.display, "CLIPBOARD", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((XGetSelectionOwner(peer.display, clipboard) != None) != owned) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        usleep(10000);
    }
    return true;
}

// Repeats the alphabet, so 28 bytes end in "zab"; a varied text lets a comparison notice pieces
// that are out of place.
std::string textOfSize(size_t bytes)
{
    std::string text;
    for (size_t i = 0; text.size() < bytes; ++i)
        text += char('a' + i % 26);
    return text;
}

// Another program that owns the clipboard and answers every request in one property however large, as
// some toolkits do where the server takes big requests; it runs on a connection and a thread of its own.
class OnePieceOwner {
public:
    explicit OnePieceOwner(std::string text) : text(std::move(text)), display(XOpenDisplay(nullptr))
    {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
        // Ownership must have reached the server before the constructor returns, as the test asks
        // for the text at once. From the next line until the join, only the thread uses this
        // connection.
        XSync(display, False);
        server = std::thread([this] { serve(); });
    }

    ~OnePieceOwner()
    {
        // The thread sees the flag after at most one 20 ms poll. It must be joined before the
        // display it uses is closed.
        stop = true;
        server.join();
        XCloseDisplay(display);
    }

private:
    void serve()
    {
        while (!stop) {
            pollfd ready{ConnectionNumber(display), POLLIN, 0};
            poll(&ready, 1, 20);
            // Xlib may have read several events into its queue, where poll cannot see them, so the
            // queue is emptied before the next wait.
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
            }
        }
    }

    void answer(const XSelectionRequestEvent& request)
    {
        // The data has to be in the requestor's property before the notification tells it to look
        // there. Format 8 makes the length a count of bytes.
        XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = request.property;
        reply.xselection.time = request.time;
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
    }

    std::string text;
    Display* display;
    Window window = None;
    std::atomic<bool> stop{false};
    std::thread server;
};

// The peer is declared before the window because the window's initialiser uses it.
struct Host {
    XPeer peer;
    Window window = peer.makeWindow(0, 0, 300, 200);

    std::unique_ptr<ChildWindow> embed() { return ChildWindow::open({window, 200, 100, 0}); }
};

TEST(X11Clipboard, ServesItsTextToOtherPrograms)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a short text", "Kick \xE2\x9C\x93 lane"},
        {"the largest text, in INCR pieces", textOfSize(kLimit)},
    };
    Host host;
    auto window = host.embed();
    ASSERT_NE(nullptr, window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->setClipboardText(c.text);
        Xclip reader({"-o", "-selection", "clipboard", "-target", "UTF8_STRING"}, true);
        EXPECT_EQ(c.text, reader.readWhileServing(*window));
    }
    Xclip targets({"-o", "-selection", "clipboard", "-target", "TARGETS"}, true);
    // The targets come back one per line, whatever text is set.
    EXPECT_EQ("TARGETS\nUTF8_STRING\ntext/plain;charset=utf-8\n", targets.readWhileServing(*window));
}

TEST(X11Clipboard, TakesAnotherProgramsTextUpToTheLimit)
{
    // A text over the limit is expected to come back empty, not cut short.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a short text", "Snare \xC3\xA9", "Snare \xC3\xA9"},
        {"the largest text, in INCR pieces", textOfSize(kLimit), textOfSize(kLimit)},
        {"one byte too many", textOfSize(kLimit + 1), ""},
    };
    Host host;
    auto window = host.embed();
    ASSERT_NE(nullptr, window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The xclip of the previous case was killed when its scope ended. Without this wait, its
        // ownership could still be standing and pass for the new writer's.
        ASSERT_TRUE(awaitOwner(host.peer, false));
        // -quiet keeps xclip in the foreground, so the process started here is the one that owns
        // the clipboard and the destructor can end it.
        Xclip writer({"-i", "-quiet", "-loops", "1", "-selection", "clipboard", "-target", "UTF8_STRING"}, false);
        writer.write(c.text);
        ASSERT_TRUE(awaitOwner(host.peer, true));
        EXPECT_EQ(c.expected, window->clipboardText(kLimit));
    }
}

TEST(X11Clipboard, RefusesATextOverTheLimitThatComesInOnePiece)
{
    // X property reads are measured in units of four bytes and the limit is exactly 262,144 units,
    // so one and three bytes too many are both ends of a partly filled extra unit.
    const struct {
        const char* name;
        size_t bytes;
        bool taken;
    } cases[] = {
        {"the largest text", kLimit, true},
        {"one byte too many", kLimit + 1, false},
        {"three bytes too many", kLimit + 3, false},
    };
    Host host;
    auto window = host.embed();
    ASSERT_NE(nullptr, window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = textOfSize(c.bytes);
        OnePieceOwner owner(text);
        const std::string taken = window->clipboardText(kLimit);
        // Comparing sizes first makes a failure print two numbers rather than a megabyte of text.
        EXPECT_EQ(c.taken ? c.bytes : 0, taken.size());
        EXPECT_TRUE(!c.taken || taken == text);
    }
}

TEST(X11Clipboard, WaitsForASilentOwnerOnlySoLong)
{
    Host host;
    auto window = host.embed();
    ASSERT_NE(nullptr, window);
    // This window is on the peer's connection, whose events nobody reads during the call below, so
    // the request stays unanswered.
    const Window silent = host.peer.makeWindow(400, 0, 10, 10);
    XSetSelectionOwner(host.peer.display, XInternAtom(host.peer.display, "CLIPBOARD", False), silent, CurrentTime);
    XSync(host.peer.display, False);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ("", window->clipboardText(kLimit));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(X11Clipboard, IsSharedBetweenInstancesAndOutlivesTheirWindows)
{
    Host host;
    auto first = host.embed();
    auto second = host.embed();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    first->setClipboardText("lane text");
    // The first window is not dispatched meanwhile: the text comes without asking the server.
    EXPECT_EQ("lane text", second->clipboardText(kLimit));
    first.reset();
    EXPECT_EQ("lane text", second->clipboardText(kLimit));
}

TEST(X11Clipboard, ForgetsItsTextOnceAnotherProgramTookTheClipboard)
{
    Host host;
    auto first = host.embed();
    auto second = host.embed();
    first->setClipboardText("ours");
    const Window other = host.peer.makeWindow(400, 0, 10, 10);
    XSetSelectionOwner(host.peer.display, XInternAtom(host.peer.display, "CLIPBOARD", False), other, CurrentTime);
    XSync(host.peer.display, False);
    // The sync covers only the peer's connection; the pause gives the notice of lost ownership
    // time to reach the first window's.
    usleep(50000);
    first->dispatch([](const WindowEvent&) {});
    XDestroyWindow(host.peer.display, other); // the other program quits: nobody owns the clipboard
    XSync(host.peer.display, False);
    // With no owner left, only a text wrongly kept from before could be returned. Asking the
    // second window shows that the loss seen by the first holds for both.
    EXPECT_EQ("", second->clipboardText(kLimit));
}

} // namespace
} // namespace cpn::x11
