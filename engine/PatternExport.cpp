/*
 * Turns one pattern into the bytes of a MIDI file by rendering it to a clip and handing that clip
 * to the writer with the same tempo and meter.
 */
#include "engine/PatternExport.h"

#include "engine/Engine.h"
#include "engine/MidiFile.h"

namespace cpn {

std::string clipName(const Project& project, int pattern)
{
    // The sign test comes before the cast, which would turn -1 into a huge index.
    if (pattern >= 0 && size_t(pattern) < project.patterns.size() && !project.patterns[size_t(pattern)].name.empty())
        return project.patterns[size_t(pattern)].name;
    return "Pattern " + std::to_string(pattern);
}

std::vector<uint8_t> exportPatternMidi(const Project& project, int pattern, double tempo, int numerator,
                                       int denominator, bool hostIsReaper)
{
    // A NaN tempo fails the comparison too and becomes 120.
    const double bpm = tempo > 0.0 ? tempo : 120.0;
    const ClipRender clip = Engine::renderPattern(project, pattern, {bpm, numerator, denominator});
    return writeMidiFile(clip, {clipName(project, pattern), bpm, numerator, denominator, hostIsReaper});
}

} // namespace cpn
