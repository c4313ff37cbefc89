/*
 * Builds editor states by hand, without a plug-in or a window, and paints them into a Cairo frame.
 * A setup function changes the document, editor and view held by one EditorScene; EditorCanvas
 * then takes its frame size from that view and draws the scene through a control. The setup has to
 * come first, since the size is read once, when the canvas is constructed. The painter keeps a
 * reference to the scene, so the scene must outlive the canvas.
 */
#include "tools/scenes/EditorScenes.h"

#include "editor/drawing/EditorDrawing.h"
#include "editor/drawing/Theme.h"
#include "editor/logic/GridItems.h"
#include "model/NoteNameConvention.h"

using namespace iplug::igraphics;

namespace cpn::scenes {

namespace {

class EditorPainter : public IControl {
public:
    EditorPainter(const IRECT& bounds, EditorScene& scene) : IControl(bounds), mScene(scene) {}
    void Draw(IGraphics& g) override { drawEditor(g, mScene.editor, mScene.view, mScene.logos); }

private:
    // Read anew at each Draw, so a change to the scene between two frames shows in the second.
    EditorScene& mScene;
};

void defaultKit(EditorScene&) {}

void hits(EditorScene& s)
{
    s.hit(0, 0, 127);
    s.hit(0, 4, 90).probability = 40;
    s.hit(0, 8, 110).probability = 1;
    Step& ratchet = s.hit(1, 2, 100);
    ratchet.repeats = 3;
    ratchet.rampStart = 128;
    ratchet.rampEnd = 20;
    s.hit(1, 8, 120).repeats = 8;
    s.hit(2, 1, 100).stretch = 4;
    s.hit(2, 10, 70).stretch = 3;
    s.hit(3, 0, 127).stretch = 40; // reaches into the third page
    // With 64 steps the lane has room for the whole stretch above, which covers steps 0 to 39.
    s.lane(3).length = 64;
    s.hit(4, 6, 127).stretch = 2;
    s.hit(5, 12, 60);
    s.editor.cursorLane = 1;
    s.editor.cursorStep = 2;
}

void playing(EditorScene& s)
{
    // Builds on the hits, so their cursor at lane 1, step 2 shows here too.
    hits(s);
    s.editor.playing = true;
    s.editor.playRequested = true;
    // The playhead stands one step further on in each lane: lane 0 at step 3, lane 5 at step 8.
    for (int i = 0; i < 6; ++i)
        s.view.playStep[size_t(i)] = 3 + i;
    s.view.lit[0] = s.view.lit[2] = s.view.lit[3] = true;
}

void learn(EditorScene& s)
{
    s.editor.cursorLane = 2;
    s.editor.learnLane = 2;
    s.editor.learnTime = 0.0;
}

// Between two flashes of the note field.
void learnDark(EditorScene& s)
{
    learn(s);
    // Must follow learn(), which sets the time back to 0.
    s.editor.learnTime = 0.5;
}

// The capture range inside the keyboard's window, so that both of its ends show, each beside a key outside it.
void captureEnds(EditorScene& s)
{
    s.doc.project.captureFrom = 62;
    s.doc.project.captureTo = 69;
    s.doc.project.shownPattern = 65;
    s.doc.project.patterns[65].name = "Verse";
}

void typing(EditorScene& s)
{
    s.editor.nameEntry = 1;
    s.editor.nameText = "Rimsh";
    s.doc.project.patterns[size_t(s.doc.project.shownPattern)].name = "Verse";
}

void pressed(EditorScene& s)
{
    // Both fields are bit masks: bit 1 is set in the first (value 2) and bit 2 in the second
    // (value 4), while the pressed button below belongs to lane 0.
    s.doc.project.muted = 1u << 1;
    s.doc.project.soloed = 1u << 2;
    s.editor.recordArmed = true;
    s.editor.pressedButton = laneItemButtonId(0, LaneItem::Mute);
    s.editor.pressHeld = true;
    s.editor.pressInside = true;
}

void optionsSix(EditorScene& s)
{
    s.editor.optionsOpen = true;
}

void optionsSeven(EditorScene& s)
{
    s.editor.optionsOpen = true;
    s.editor.reaperAttached = true;
    s.editor.pressedButton = optionButtonId(3);
    s.editor.pressFlash = 0.1;
}

void tooltipRight(EditorScene& s)
{
    s.showTip("Copies this lane's steps\nto the clipboard", s.view.width - 10.0f, 120.0f);
}

void tooltipBottom(EditorScene& s)
{
    s.showTip("Opens the options panel", 40.0f, s.view.height - 12.0f);
}

} // namespace

// The renderer picks "hits" by its index 1, so that entry has to keep its place. The count in the
// header must match the list: too small a count does not compile, while too large a one leaves
// entries with a null name and setup.
const NamedScene kNamedScenes[kNamedSceneCount] = {
    {"default", defaultKit},         {"hits", hits},
    {"playing", playing},            {"learn", learn},
    {"learn-dark", learnDark},       {"typing", typing},
    {"pressed", pressed},            {"options-six", optionsSix},
    {"options-seven", optionsSeven}, {"tooltip-right", tooltipRight},
    {"tooltip-bottom", tooltipBottom}, {"capture-ends", captureEnds},
};

EditorScene::EditorScene()
{
    // The naming convention is set through a free function and is not part of the scene, so each
    // new scene sets it for itself and does not depend on what ran before.
    setNoteNamesC3(false);
    fit();
}

// Call again after changing visibleLanes or the metrics, as the height is worked out only here.
// The width stays 985.
void EditorScene::fit()
{
    view.width = 985.0f;
    view.height = float(windowHeight(editor.metrics, doc.project.visibleLanes));
}

// Looks up the shown pattern on each call, so choose shownPattern before adding hits; a reference
// taken earlier still points into the old pattern.
PatternLane& EditorScene::lane(int i)
{
    return doc.project.patterns[size_t(doc.project.shownPattern)].lanes[size_t(i)];
}

Step& EditorScene::step(int laneIndex, int s)
{
    return lane(laneIndex).steps[size_t(s)];
}

// Sets only the on flag and the velocity, which must fit in 8 bits. The step is returned so that
// the caller can set repeats, stretch or probability on it.
Step& EditorScene::hit(int laneIndex, int s, int velocity)
{
    Step& st = step(laneIndex, s);
    st.on = 1;
    st.velocity = uint8_t(velocity);
    return st;
}

void EditorScene::showTip(const std::string& text, float x, float y)
{
    // Copied into the scene first, because the caller's string may be a temporary that ends with
    // the call, as it is when a literal is passed.
    hint = text;
    view.hint = hint;
    view.tipShown = true;
    view.mouseOver = true;
    view.mouseX = view.mouseWindowX = x;
    view.mouseY = view.mouseWindowY = y;
}

void busiest(EditorScene& s)
{
    s.doc.project.visibleLanes = 16;
    // The constructor fitted the window to the default lanes, so it is fitted again for 16; the
    // layout further down depends on the new height.
    s.fit();
    for (int lane = 0; lane < 16; ++lane) {
        s.lane(lane).length = 64;
        for (int st = 0; st < 16; ++st) {
            // The remainders vary the values but keep them in range: velocity 40 to 127, repeats 1
            // to 8, probability 1 to 100. Lane 2, step 3 gets velocity 40 + 21 = 61, repeats 6 and
            // probability 54.
            Step& h = s.hit(lane, st, 40 + (st * 5 + lane * 3) % 88);
            h.repeats = uint8_t(1 + (st + lane) % 8);
            h.probability = uint8_t(1 + (st * 13 + lane * 7) % 100);
        }
        s.view.playStep[size_t(lane)] = lane % 16;
        s.view.lit[size_t(lane)] = true;
        s.doc.project.lanes[size_t(lane)].name = "Lane " + std::to_string(lane + 1);
    }
    // Step 4 of lane 3 already holds a hit: its velocity goes from 69 to 100, while its 8 repeats
    // and probability of 74 stay.
    s.hit(3, 4, 100).stretch = 3;
    s.doc.project.swing = 35;
    s.editor.cursorLane = 5;
    s.editor.cursorStep = 6;
    // The mouse is put in the middle of a slider cell taken from the layout, so it stays on that
    // cell if the metrics change.
    const GridLayout layout = s.editor.layout(s.view.width, s.view.height);
    const Rect cell = layout.sliderCell(0, 6);
    s.view.mouseOver = true;
    s.view.mouseX = cell.x + cell.width / 2.0f;
    s.view.mouseY = cell.y + cell.height / 2.0f;
}

EditorCanvas::EditorCanvas(EditorScene& scene, float drawScale, float screenScale, IControl* control)
    : g(delegate, int(scene.view.width), int(scene.view.height), 30, drawScale)
{
    g.SetScreenScale(screenScale);
    g.LoadFont("Arial", "Arial", ETextStyle::Normal);
    g.LoadFont("Arial Bold", "Arial", ETextStyle::Bold);
    g.AttachPanelBackground(theme::toColour(theme::kPanel));
    // The graphics object takes ownership of the attached control, so a caller must not delete the
    // one it passes in.
    g.AttachControl(control ? control : new EditorPainter(IRECT(0, 0, scene.view.width, scene.view.height), scene));
}

IColor EditorCanvas::at(float x, float y) const
{
    // Window units become frame pixels by the draw scale times the screen scale, rounded down for
    // positive points: at scale 1.5, x = 11 gives 16.5 and so pixel 16.
    return g.PixelAt(int(x * scale()), int(y * scale()));
}

} // namespace cpn::scenes
