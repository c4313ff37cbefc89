#pragma once

#include "platform/x11/WindowEvent.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cpn::x11 {

// A child window of another program's window (a host's editor socket), on an X connection of its own.
// Everything runs on the thread that opened it: the owner registers fileDescriptor() with its run loop
// and calls dispatch() when it is readable. Closing (destruction) destroys the window and closes the
// connection, and gives up the clipboard, any drag and the keyboard focus (back to the parent).
class ChildWindow {
public:
    struct Options {
        unsigned long parent = 0;
        int width = 0;
        int height = 0;
        uint32_t background = 0; // 0xRRGGBB, shown where no frame covers the window
    };

    static constexpr std::chrono::milliseconds kClipboardWait{500};

    // Nothing when there is no display or the parent window does not exist.
    static std::unique_ptr<ChildWindow> open(const Options& options);
    ~ChildWindow();
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    unsigned long id() const;
    unsigned long parent() const;
    int fileDescriptor() const;
    int width() const;
    int height() const;

    // Reads every event waiting on the connection, serves clipboard and drag requests, and hands the rest
    // on as window events. A click takes the keyboard focus.
    void dispatch(const std::function<void(const WindowEvent&)>& onEvent);

    // Shows a frame of premultiplied ARGB32 pixels (a Cairo image surface's data) at the top left corner;
    // the rest of the window shows the background.
    void present(const uint32_t* pixels, int width, int height, int strideBytes);
    void resize(int width, int height);

    // Sends a key event the window received on to the parent window, for keys the editor does not take.
    // Keys that another client sent to the window are not sent on.
    void passKeyToParent(const WindowEvent& keyEvent);

    // The CLIPBOARD selection as UTF-8 text. Instances in one process share it without asking the server;
    // another program's text is waited for at most kClipboardWait and refused beyond maxBytes (empty then).
    void setClipboardText(const std::string& text);
    std::string clipboardText(size_t maxBytes);

    // Starts an XDND drag of one file (an absolute path) with the pointer where it is, normally while a
    // button is held; the drag ends at the button's release. False when it could not start.
    bool beginFileDrag(const std::string& path);
    bool dragging() const;

private:
    struct State;
    explicit ChildWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

} // namespace cpn::x11
