/*
 * Keeps the cursor, the page of steps and the keyboard window within the shown pattern, and builds
 * the layout from them. The longest visible lane sets the page count, which limits the page.
 * followCursor and followPlayhead both set the page, but only when the cursor or the playhead's
 * page has changed, so a page chosen with setPage stays until then.
 */
#include "editor/logic/Editor.h"

#include "model/ShownPattern.h"
#include "model/LaneTiming.h"

#include <algorithm>

namespace cpn {

namespace {

// The highest first key that still leaves a full window of keys.
constexpr int kHighestFirstKey = kNumPatterns - kKeysShown;

} // namespace

int Editor::visibleLanes() const
{
    return std::clamp(document.project.visibleLanes, 1, kNumLanes);
}

int Editor::lengthOf(int lane) const
{
    const PatternLane* patternLane = shownLane(document.project, lane);
    // A lane that is not there counts as one step, so the highest step index is 0 and not -1.
    return patternLane ? effectiveLength(*patternLane) : 1;
}

int Editor::longestLength() const
{
    int longest = 1;
    for (int lane = 0; lane < visibleLanes(); ++lane)
        longest = std::max(longest, lengthOf(lane));
    return longest;
}

int Editor::pageCount() const
{
    // Rounds up: with 16 steps to a page, 17 steps would give (17 + 15) / 16 = 2 pages.
    return (longestLength() + kStepsPerPage - 1) / kStepsPerPage;
}

int Editor::pageOfStep(int step) const
{
    return std::clamp(step / kStepsPerPage, 0, pageCount() - 1);
}

// After its first placement the window moves only when the shown pattern reaches one of its end keys or lies
// outside it, so choosing one of the ten inner keys never scrolls it away.
void Editor::placeKeyboard() const
{
    const int n = document.project.shownPattern;
    if (n == keyboardPattern)
        return;
    // With the first key at 36, pattern 50 moves it to 40 and pattern 36 moves it to 35.
    int f = keyboardFirstKey;
    // The first placement starts at a multiple of 12: pattern 38 gives 36. The double remainder
    // also handles a negative pattern: -2 gives -12, which is clamped to 0 below.
    if (keyboardPattern == -1)
        f = n - ((n % 12) + 12) % 12;
    else if (n <= f)
        f = n - 1;
    else if (n > f + 10)
        f = n - 10;
    keyboardFirstKey = std::clamp(f, 0, kHighestFirstKey);
    keyboardPattern = n;
}

GridLayout Editor::layout(float width, float height) const
{
    // Must run first, as it sets the first key passed to the layout.
    placeKeyboard();
    GridLayout l(width, height, visibleLanes(), std::min(longestLength(), kStepsPerPage), metrics, cursorLane, page,
                 pageCount(), keyboardFirstKey);
    l.reaperAttached = reaperAttached;
    return l;
}

bool Editor::setPage(int newPage)
{
    if (newPage < 0 || newPage >= pageCount() || newPage == page)
        return false;
    page = newPage;
    return true;
}

void Editor::followPlayhead(int step)
{
    // No playhead: forgetting the page lets the next valid step move the view again.
    if (step < 0) {
        followedPage = -1;
        return;
    }
    const int q = std::min(pageCount() - 1, step / kStepsPerPage);
    if (q != followedPage) {
        followedPage = q;
        page = q;
    }
}

void Editor::followCursor()
{
    if (cursorLane != lastCursorLane || cursorStep != lastCursorStep)
        page = pageOfStep(cursorStep);
    lastCursorLane = cursorLane;
    lastCursorStep = cursorStep;
}

void Editor::clampCursor()
{
    // The lane comes first because its length limits the step.
    cursorLane = std::clamp(cursorLane, 0, visibleLanes() - 1);
    cursorStep = std::clamp(cursorStep, 0, lengthOf(cursorLane) - 1);
    page = std::clamp(page, 0, pageCount() - 1);
}

} // namespace cpn
