#include "editor/logic/Editor.h"

namespace cpn {

void Editor::rememberEntryPattern()
{
    entryPattern = document.project.shownPattern;
}

// A playing chain may have moved the editor on while the entry was open.
bool Editor::entryPatternGone() const
{
    return entryPattern >= 0 && entryPattern != document.project.shownPattern;
}

void Editor::finishName(int target, const std::string& text)
{
    if (nameEntry == target)
        nameEntry = -1;
    if (target != kPatternNameEntry) {
        laneEdit(document.setLaneName(target, text));
        return;
    }
    const bool gone = entryPatternGone();
    entryPattern = -1;
    if (!gone)
        laneEdit(document.setPatternName(text));
}

void Editor::commitName()
{
    finishName(nameEntry, nameText);
}

void Editor::closeMenus()
{
    learnLane = -1;
    nameEntry = -1;
}

} // namespace cpn
