#pragma once

#include "platform/x11/WindowEvent.h"

namespace cpn::x11 {

// Tells a double click from two clicks: the second press of the same button soon after the first and
// close to it. A third press starts over, so a triple click is a double click and a single one.
class DoubleClick {
public:
    static constexpr unsigned long kIntervalMs = 400;
    static constexpr int kSlopPixels = 4;

    // Whether this press completes a double click.
    bool press(Button button, int x, int y, unsigned long timeMs);

private:
    bool pending = false;
    Button lastButton = Button::NoButton;
    int lastX = 0;
    int lastY = 0;
    unsigned long lastTime = 0;
};

} // namespace cpn::x11
