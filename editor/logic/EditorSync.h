#pragma once

#include "editor/logic/Editor.h"
#include "editor/logic/GridLayout.h"
#include "editor/logic/PlayheadRepaint.h"
#include "editor/logic/Rect.h"
#include "engine/Engine.h"
#include "model/Project.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cpn {

// Takes in what the engine reports, once per frame on the main thread: the playhead, the lanes that just
// played a hit, recorded notes, the note to learn and the play state. It is the single consumer of the
// engine's rings and tells whether the view must be drawn again.
class EditorSync {
public:
    EditorSync(Editor& editor, Engine& engine, double minLitTime, double maxLitTime);
    EditorSync(const EditorSync&) = delete;
    EditorSync& operator=(const EditorSync&) = delete;

    // One frame, dt seconds after the previous one (0 on the first); true when the view changed.
    bool frame(double dt);

    // The playhead step of a lane of the shown pattern, or -1.
    int playingStep(int lane) const;
    bool hitLit(int lane) const;

    // What the view shows apart from the playhead and the lit lanes; viewHash continues it with both.
    uint64_t restHash() const;
    uint64_t viewHash() const;

    // What to draw again when only the playhead and the lit lanes changed since the previous frame began.
    std::vector<Rect> playheadRects(const GridLayout& layout, float markWidth, float markGap) const;

    // Drops the notes recorded while no window was open.
    void discardRecorded();

    Editor& editor;
    Engine& engine;
    double minLitTime;
    double maxLitTime;
    int32_t playPattern = -1;
    std::array<int32_t, kNumLanes> playStep;
    std::array<double, kNumLanes> litAge; // seconds since the lane's latest hit; negative: dark
    uint64_t lastViewHash = 0;
    uint64_t lastRestHash = 0;
    bool restUnchanged = false; // the last repaint changed only the playhead and the lit lanes
    LaneSteps shownStep;
    LaneFlags shownLit;

private:
    void takeLearnedNote();
    void takeRecordedNotes();
    void followPlayState();
    void takePlayhead();
    void takeHits(double dt);
    void followPlayingPattern();
    void followPage();
    bool darkenLanes(bool repaint);
    uint64_t viewHashFrom(uint64_t rest) const;
    LaneSteps currentSteps() const;
    LaneFlags currentLit() const;
};

} // namespace cpn
