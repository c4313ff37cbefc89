#include "platform/x11/DoubleClick.h"

#include <cstdlib>

namespace cpn::x11 {

bool DoubleClick::press(Button button, int x, int y, unsigned long timeMs)
{
    // Server time stamps wrap after 49 days; the unsigned difference stays right across the wrap.
    const bool isDouble = pending && button == lastButton && timeMs - lastTime <= kIntervalMs
                          && std::abs(x - lastX) <= kSlopPixels && std::abs(y - lastY) <= kSlopPixels;
    pending = !isDouble;
    lastButton = button;
    lastX = x;
    lastY = y;
    lastTime = timeMs;
    return isDouble;
}

} // namespace cpn::x11
