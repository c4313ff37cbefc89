/*
 * Edits the settings of the shown pattern; without one, each edit returns false.
 */
#include "model/Document.h"

#include "base/Utf8Cut.h"
#include "model/StoreChanged.h"

#include <string>

namespace cpn {

bool Document::setPatternName(std::string_view name)
{
    Pattern* pattern = shown();
    return pattern && storeChanged(pattern->name, std::string(cutUtf8(name, kMaxPatternNameBytes)));
}

bool Document::setPatternNext(int next)
{
    Pattern* pattern = shown();
    // -1 makes the pattern repeat itself, as pastePattern sets it.
    return pattern && next >= -1 && next <= 127 && storeChanged(pattern->next, next);
}

bool Document::setPatternLength(int master)
{
    Pattern* pattern = shown();
    return pattern && master >= 0 && master <= kMaxSteps && storeChanged(pattern->master, master);
}

bool Document::clearPattern()
{
    Pattern* pattern = shown();
    if (!pattern)
        return false;
    // All but the name returns to the defaults, steps included; clearing a pattern already in that
    // state returns false.
    Pattern cleared;
    cleared.name = pattern->name;
    return storeChanged(*pattern, cleared);
}

} // namespace cpn
