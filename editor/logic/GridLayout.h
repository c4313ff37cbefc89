#pragma once

#include "editor/logic/GridItems.h"
#include "editor/logic/GridMetrics.h"
#include "editor/logic/Rect.h"
#include "model/Project.h"

namespace cpn {

inline constexpr int kStepsPerPage = 16;
inline constexpr int kMaxPages = 4;
inline constexpr int kKeysShown = 12; // the keyboard window

// Where everything in the editor window lies, for one window size and one editor state.
// Built afresh for each use; it reads no document and never changes after construction.
class GridLayout {
public:
    GridLayout(float width, float height, int lanes, int columns, const GridMetrics& metrics, int expandedLane,
               int page, int pages, int firstKey);

    // Lane rows, cells and hits (row i is lane row i).
    float rowTop(int i) const;
    float rowHeight(int i) const;
    Rect lane(int i) const;
    Rect cell(int lane, int step) const;
    Rect capsuleBox(int lane, int step, int span) const;
    Rect headTag(int lane) const;
    float lastCapsuleRight() const;
    Rect lengthHandle(int lane, int length) const;
    Rect lengthLabel(int lane, int length) const;
    int columnAt(float x) const;
    int stepAt(float x, int length) const;
    int laneAt(float y) const;

    // The step-slider panel below the expanded row (slider row r is 0 to 3).
    float rowOffset(int r) const;
    Rect sliderRow(int r) const;
    Rect sliderCell(int r, int column) const;
    Rect previewArea() const;

    // The lane strip.
    Rect laneItem(int lane, LaneItem item) const;
    bool hitLaneItem(float x, float y, int& lane, LaneItem& item) const;

    // The bar of thirteen slots above the grid.
    Rect rowSlot(int i) const;
    Rect patternNoteLabel() const;
    Rect swingSlider() const;
    Rect nextButton() const;
    Rect lengthButton() const;
    Rect removeLanePill() const;
    Rect addLanePill() const;

    // The keyboard, with the kit row and the transport row right of it.
    float whiteKeyWidth() const;
    Rect keyboard() const;
    Rect key(int note) const;
    int hitKey(float x, float y) const;
    Rect bottomRowButton(int i) const;
    Rect pageButton(int i) const;
    int hitPageButton(float x, float y) const;

    // The footer.
    Rect footer() const;
    Rect logo() const;
    Rect byLabel() const;
    Rect qnm() const;
    Rect optionsButton() const;
    Rect manualButton() const;

    Rect patternItem(PatternItem item) const;
    bool hitPatternItem(float x, float y, PatternItem& item) const;

    // The options panel, centred in the window (fields have ids 0 to 10).
    int optionsRows() const;
    Rect optionsPanel() const;
    Rect optionsClose() const;
    Rect optionsField(int id) const;
    Rect optionsLabel(int id) const;

    // The step cell under a point, within the lane's length in the project's shown pattern.
    bool hit(float x, float y, const Project& project, int& lane, int& step) const;

    // Inputs, after clamping.
    GridMetrics metrics;
    float width;
    float height;
    int lanes;
    int columns;
    int expandedLane;
    int pages;
    int page;
    int firstKey;
    bool reaperAttached = false; // set by the editor after construction; only the options panel reads it

    // Derived values.
    float gridX;
    float barTop;
    float gridTop;
    float gridWidth;
    float gridHeight;
    float rowScale;
    float columnWidth;
    float panelHeight;
    float panelSpan;
    float panelTop;
    float right;

private:
    float keyAreaLeft() const;
    float kitNameWidth() const;
    float footerTop() const;
    float sliderRowHeightOf(int r) const;
};

} // namespace cpn
