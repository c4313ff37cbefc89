#include "editor/logic/EditorSync.h"

#include "model/EditIndices.h"
#include "model/ShownPattern.h"

namespace cpn {

EditorSync::EditorSync(Editor& editor, Engine& engine, double minLitTime, double maxLitTime)
    : editor(editor), engine(engine), minLitTime(minLitTime), maxLitTime(maxLitTime)
{
    playStep.fill(-1);
    litAge.fill(-1.0);
    shownStep.fill(-1);
    shownLit.fill(false);
}

// The order matters: the snapshot comes first, lanes age before new hits light them, the shown pattern follows
// the engine before the page does, and the view is hashed again after lanes went dark.
bool EditorSync::frame(double dt)
{
    shownStep = currentSteps();
    shownLit = currentLit();
    if (dt > 0.0)
        editor.tick(dt);
    takeLearnedNote();
    takeRecordedNotes();
    followPlayState();
    takePlayhead();
    takeHits(dt);
    followPlayingPattern();
    // Turning the page under a held paint stroke would fill every cell between the two pages' steps; the page
    // follows at the first frame after the release instead.
    if (!editor.paintActive)
        followPage();
    // Darkening changes only the lit lanes, so one rest hash serves both view hashes.
    const uint64_t rest = restHash();
    const bool repaint = darkenLanes(viewHashFrom(rest) != lastViewHash);
    lastViewHash = viewHashFrom(rest);
    restUnchanged = repaint && rest == lastRestHash;
    lastRestHash = rest;
    return repaint;
}

int EditorSync::playingStep(int lane) const
{
    if (!isLaneIndex(lane) || playPattern != editor.document.project.shownPattern)
        return -1;
    const int step = playStep[size_t(lane)];
    return step < editor.lengthOf(lane) ? step : -1;
}

bool EditorSync::hitLit(int lane) const
{
    return isLaneIndex(lane) && litAge[size_t(lane)] >= 0.0;
}

std::vector<Rect> EditorSync::playheadRects(const GridLayout& layout, float markWidth, float markGap) const
{
    const Pattern* pattern = shownPatternOf(editor.document.project);
    if (!pattern)
        return {};
    return playheadRepaint(layout, *pattern, shownStep, currentSteps(), shownLit, currentLit(), markWidth, markGap);
}

void EditorSync::discardRecorded()
{
    RecordEvent event;
    while (engine.pollRecord(event)) {
    }
}

void EditorSync::takeLearnedNote()
{
    const int note = engine.takeLastPlayedNote();
    if (note >= 0)
        editor.learnNote(note);
}

// Each note is published at once; the pass becomes one undo step when it ends.
void EditorSync::takeRecordedNotes()
{
    RecordEvent event;
    while (engine.pollRecord(event))
        editor.recordHit(event.pattern, event.lane, event.step, event.velocity);
}

// The engine clears its requests when it resets and when the host transport starts.
void EditorSync::followPlayState()
{
    const Engine::StandaloneState state = engine.standaloneState();
    editor.setStandaloneState(state.playing, state.recording);
}

// An entry of another pattern, the stop entry too, clears every lane's step first.
void EditorSync::takePlayhead()
{
    PlayheadEvent event;
    while (engine.pollPlayhead(event)) {
        if (event.pattern != playPattern)
            playStep.fill(-1);
        playPattern = event.pattern;
        if (event.pattern >= 0 && isLaneIndex(event.lane))
            playStep[size_t(event.lane)] = event.step;
    }
    if (engine.playingPattern() < 0)
        playPattern = -1;
}

void EditorSync::takeHits(double dt)
{
    for (double& age : litAge) {
        if (age >= 0.0)
            age += dt;
    }
    HitEvent event;
    while (engine.pollHit(event)) {
        if (isLaneIndex(event.lane))
            litAge[size_t(event.lane)] = 0.0;
    }
    if (engine.playingPattern() < 0)
        litAge.fill(-1.0);
}

void EditorSync::followPlayingPattern()
{
    const int pattern = engine.playingPattern();
    editor.playing = pattern >= 0;
    if (editor.playing)
        editor.followPlaying(pattern);
}

// The page jumps only when the cursor lane's playhead enters another page, so a page the user chose stays
// until then.
void EditorSync::followPage()
{
    editor.followPlayhead(playingStep(editor.cursorLane));
}

// A lane stays lit at least minLitTime; then it goes dark with the first repaint that happens anyway, and at
// the latest after maxLitTime, which repaints of its own.
bool EditorSync::darkenLanes(bool repaint)
{
    for (double& age : litAge) {
        if (age >= minLitTime && (repaint || age >= maxLitTime)) {
            age = -1.0;
            repaint = true;
        }
    }
    return repaint;
}

LaneSteps EditorSync::currentSteps() const
{
    LaneSteps steps;
    for (int lane = 0; lane < kNumLanes; ++lane)
        steps[size_t(lane)] = playingStep(lane);
    return steps;
}

LaneFlags EditorSync::currentLit() const
{
    LaneFlags lit;
    for (int lane = 0; lane < kNumLanes; ++lane)
        lit[size_t(lane)] = hitLit(lane);
    return lit;
}

} // namespace cpn
