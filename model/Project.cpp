/*
 * Sets up a default project and compares projects by value. The constructor sizes the pattern list
 * and gives the lanes their notes and names. Pattern and Project compare through hand-written
 * operators, so a new field counts as a difference only once it is added here.
 */
#include "model/Project.h"

namespace cpn {

namespace {

constexpr const char* kDefaultLaneNames[] = {"Kick", "Snare", "Clap", "CH", "OH", "Tom"};

bool sameKitLane(const Lane& a, const Lane& b)
{
    return a.note == b.note && a.name == b.name && a.shiftMs == b.shiftMs;
}

} // namespace

Project::Project() : patterns(kNumPatterns)
{
    // Sixteen consecutive notes, 36 to 51; lanes past the six named below keep an empty name.
    for (int i = 0; i < kNumLanes; ++i)
        lanes[i].note = 36 + i;
    for (int i = 0; i < int(std::size(kDefaultLaneNames)); ++i)
        lanes[i].name = kDefaultLaneNames[i];
}

bool operator==(const Pattern& a, const Pattern& b)
{
    return a.name == b.name && a.next == b.next && a.master == b.master && a.lanes == b.lanes;
}

bool operator==(const Project& a, const Project& b)
{
    for (int i = 0; i < kNumLanes; ++i)
        if (!sameKitLane(a.lanes[i], b.lanes[i]))
            return false;
    return a.patterns == b.patterns && a.visibleLanes == b.visibleLanes && a.shownPattern == b.shownPattern
        && a.triggerMode == b.triggerMode && a.patternStart == b.patternStart && a.noteLength == b.noteLength
        && a.midiChannel == b.midiChannel && a.captureFrom == b.captureFrom && a.captureTo == b.captureTo
        && a.passThrough == b.passThrough && a.noteStartLookup == b.noteStartLookup && a.swing == b.swing
        && a.muted == b.muted && a.soloed == b.soloed;
}

} // namespace cpn
