/*
 * Feeds sequences of presses to DoubleClick and checks its answer after each one. Button, position
 * and time are plain arguments, so no display is needed.
 */
#include "platform/x11/DoubleClick.h"

#include <gtest/gtest.h>

#include <vector>

namespace cpn::x11 {
namespace {

// One press and the answer expected for it; the time is in milliseconds, as X gives it.
struct Press {
    Button button;
    int x, y;
    unsigned long time;
    bool isDouble;
};

TEST(DoubleClick, NeedsTheSameButtonSoonAndClose)
{
    // The limit is inclusive: 1000 to 1400 still pairs, 1401 doesn't. Two pixels across and one
    // down is close enough, five across is too far. In the last case the presses are 150 ms apart,
    // also when the sum wraps in 32 bits.
    const struct {
        const char* name;
        std::vector<Press> presses;
    } cases[] = {
        {"two quick presses", {{Button::Left, 10, 10, 1000, false}, {Button::Left, 12, 9, 1300, true}}},
        {"at the interval", {{Button::Left, 10, 10, 1000, false}, {Button::Left, 10, 10, 1400, true}}},
        {"too slow", {{Button::Left, 10, 10, 1000, false}, {Button::Left, 10, 10, 1401, false}}},
        {"too far", {{Button::Left, 10, 10, 1000, false}, {Button::Left, 15, 10, 1100, false}}},
        {"another button", {{Button::Left, 10, 10, 1000, false}, {Button::Right, 10, 10, 1100, false}}},
        {"a third press starts over",
         {{Button::Left, 10, 10, 1000, false}, {Button::Left, 10, 10, 1100, true}, {Button::Left, 10, 10, 1200, false},
          {Button::Left, 10, 10, 1300, true}}},
        {"a slow press counts as the first of the next pair",
         {{Button::Left, 10, 10, 1000, false}, {Button::Left, 10, 10, 2000, false}, {Button::Left, 10, 10, 2100, true}}},
        {"across the wrap of the server's clock",
         {{Button::Left, 10, 10, 0xffffffffUL - 50, false}, {Button::Left, 10, 10, 0xffffffffUL + 100, true}}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, because it remembers the press before.
        DoubleClick clicks;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(p.isDouble, clicks.press(p.button, p.x, p.y, p.time)) << c.name << ", press " << i;
        }
    }
}

} // namespace
} // namespace cpn::x11
