/*
 * Carries out the commands on whole patterns and kits, and routes presses in the pattern area to
 * them. The document makes each change and reports whether it did; laneEdit takes that result, and
 * the cursor is clamped to the new content. Clipboard, dialogs and window size are reached through
 * callbacks that may be unset, in which case the command does nothing there.
 */
#include "editor/logic/Editor.h"

#include "editor/logic/CallIfSet.h"
#include "model/ShownPattern.h"

namespace cpn {

bool Editor::copyPattern()
{
    if (!setClipboardText)
        return false;
    setClipboardText(document.patternToClipboard());
    return true;
}

bool Editor::pastePattern()
{
    // The clipboard is read only when its callback is set, and a paste the document refuses leaves
    // the cursor alone.
    if (!getClipboardText || !laneEdit(document.pastePattern(getClipboardText())))
        return false;
    clampCursor();
    return true;
}

bool Editor::clearPattern()
{
    if (!laneEdit(document.clearPattern()))
        return false;
    clampCursor();
    return true;
}

bool Editor::clearKit()
{
    // Menus close even when the document then finds nothing to clear.
    closeMenus();
    if (!laneEdit(document.clearKit()))
        return false;
    clampCursor();
    callIfSet(resizeWindow);
    return true;
}

bool Editor::openKitFile(const std::string& path)
{
    // A file that fails to open returns before any editor state changes, so the old name, page and
    // menus stay.
    if (!document.openFile(path))
        return false;
    closeMenus();
    kitName = Document::kitNameOf(path);
    page = 0;
    followedPage = -1;
    clampCursor();
    // openFile has already made the change, so true is passed in place of an edit's result.
    laneEdit(true);
    callIfSet(resizeWindow);
    return true;
}

bool Editor::saveKitFile(const std::string& path)
{
    if (!document.saveFile(path))
        return false;
    kitName = Document::kitNameOf(path);
    return true;
}

void Editor::startPatternName()
{
    const Pattern* shown = shownPatternOf(document.project);
    if (!shown)
        return;
    // The same field holds a lane index while a lane is being named; this constant marks the entry
    // as the pattern's.
    nameEntry = kPatternNameEntry;
    nameText = shown->name;
    rememberEntryPattern();
}

void Editor::handlePatternPress(const GridLayout&, const Target& target, float x, float y, Mods mods)
{
    if (target.kind == TargetKind::PatternKey) {
        const int note = target.index;
        selectPattern(note);
        // Compares the shown pattern rather than using selectPattern's result: during playback
        // selectPattern refuses, yet a press on the key of the pattern already shown still goes
        // on.
        if (document.project.shownPattern != note)
            return;
        keyboardPattern = note; // the strip must not scroll under the pointer
        if (mods.doubleClick && !playing)
            startPatternName();
        return;
    }
    switch (target.patternItem) {
    case PatternItem::Previous:
        stepPattern(-1);
        break;
    case PatternItem::Next:
        stepPattern(1);
        break;
    case PatternItem::Name:
        startPatternName();
        break;
    case PatternItem::Copy:
        copyPattern();
        break;
    case PatternItem::Paste:
        pastePattern();
        break;
    case PatternItem::Clear:
        clearPattern();
        break;
    case PatternItem::ClearKit:
        clearKit();
        break;
    case PatternItem::OpenKit:
        callIfSet(openKitDialog);
        break;
    case PatternItem::SaveKit:
        callIfSet(saveKitDialog);
        break;
    case PatternItem::Drag:
        // The press only arms the drag and keeps its starting point.
        patternDragArmed = true;
        patternDragX = x;
        patternDragY = y;
        break;
    case PatternItem::Options:
        setOptionsOpen(!optionsOpen);
        break;
    case PatternItem::Play:
        togglePlay();
        break;
    case PatternItem::Record:
        toggleRec();
        break;
    case PatternItem::Manual:
        callIfSet(openManual);
        break;
    case PatternItem::KitName:
        break;
    }
}

} // namespace cpn
