/*
 * Replaces the project as a whole: clearKit starts from a new Project but carries over the
 * trigger, MIDI, capture and lookup options and the shown pattern, while setProject takes all of
 * the given one and restarts the history.
 */
#include "model/Document.h"

#include "model/StoreChanged.h"

namespace cpn {

bool Document::clearKit()
{
    Project cleared;
    cleared.triggerMode = project.triggerMode;
    cleared.patternStart = project.patternStart;
    cleared.noteLength = project.noteLength;
    cleared.midiChannel = project.midiChannel;
    cleared.captureFrom = project.captureFrom;
    cleared.captureTo = project.captureTo;
    cleared.passThrough = project.passThrough;
    cleared.noteStartLookup = project.noteStartLookup;
    cleared.shownPattern = project.shownPattern;
    return storeChanged(project, cleared);
}

void Document::setProject(const Project& newProject)
{
    project = newProject;
    restartHistory(0);
}

} // namespace cpn
