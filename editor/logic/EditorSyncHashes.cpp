#include "editor/logic/EditorSync.h"

#include "base/Fnv1a.h"
#include "model/ShownPattern.h"

namespace cpn {

namespace {

uint64_t signedWord(uint64_t hash, int32_t value)
{
    return fnv1aLittleEndian(hash, int64_t(value));
}

uint64_t unsignedWord(uint64_t hash, uint32_t value)
{
    return fnv1aLittleEndian(hash, uint64_t(value));
}

uint64_t hashLane(uint64_t hash, const PatternLane& lane)
{
    const int64_t shape = int64_t(lane.length) * 256 + int64_t(lane.speed) * 16 + int64_t(lane.direction);
    hash = fnv1aLittleEndian(hash, shape);
    // Every stored step, whatever the length: lengthening the lane shows them again.
    for (const Step& s : lane.steps) {
        for (const uint8_t byte : {s.on, s.velocity, s.probability, s.repeats, s.rampStart, s.rampEnd, s.stretch})
            hash = fnv1aByte(hash, byte);
    }
    return hash;
}

} // namespace

// Kit names, notes and shifts, pattern names, chains, master lengths and the trigger options are left out:
// they change only through the editor's own input, which repaints anyway, or through a restore, which moves
// the reload count.
uint64_t EditorSync::restHash() const
{
    const Project& p = editor.document.project;
    const bool blink = editor.learnLane >= 0 && editor.learnFlashOn();
    uint64_t h = kFnv1aOffsetBasis;
    h = signedWord(h, p.shownPattern);
    h = signedWord(h, p.visibleLanes);
    h = signedWord(h, p.swing);
    h = unsignedWord(h, p.muted);
    h = unsignedWord(h, p.soloed);
    h = signedWord(h, editor.page);
    h = signedWord(h, editor.cursorLane);
    h = signedWord(h, editor.cursorStep);
    h = signedWord(h, editor.shownPressedButton());
    h = signedWord(h, editor.learnLane);
    h = signedWord(h, blink ? 1 : 0);
    h = signedWord(h, editor.playing ? 1 : 0);
    h = signedWord(h, editor.playRequested ? 1 : 0);
    h = signedWord(h, editor.recordArmed ? 1 : 0);
    h = unsignedWord(h, uint32_t(editor.reloadCount));
    if (const Pattern* pattern = shownPatternOf(p)) {
        for (const PatternLane& lane : pattern->lanes)
            h = hashLane(h, lane);
    }
    return h;
}

uint64_t EditorSync::viewHash() const
{
    return viewHashFrom(restHash());
}

// A lane without a playhead step gives -2, or -1 while lit.
uint64_t EditorSync::viewHashFrom(uint64_t rest) const
{
    const bool shown = playPattern == editor.document.project.shownPattern;
    uint64_t h = rest;
    for (int lane = 0; lane < kNumLanes; ++lane) {
        const int step = playStep[size_t(lane)];
        int32_t word = shown && step < editor.lengthOf(lane) ? 2 * step : -2;
        if (hitLit(lane))
            ++word;
        h = fnv1aLittleEndian(h, word);
    }
    return h;
}

} // namespace cpn
