#pragma once

#include "editor/logic/GridLayout.h"
#include "editor/logic/GridMetrics.h"
#include "editor/logic/Key.h"
#include "editor/logic/Mods.h"
#include "editor/logic/Rect.h"
#include "editor/logic/Slider.h"
#include "editor/logic/Target.h"
#include "model/Document.h"
#include "model/Settings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cpn {

// The name entry that names the shown pattern; lanes' entries are their indices.
inline constexpr int kPatternNameEntry = 99;

// The editor's logic without a drawing kit. It changes the document and its own view state and reaches the
// rest of the plug-in only through the callbacks below, all on the main thread.
class Editor {
public:
    Editor(Document& document, const GridMetrics& metrics);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Callbacks; any of them may be empty and is then skipped.
    std::function<void()> onProjectChanged;                  // publish: after every change, before any undo step
    std::function<void(uint32_t id)> onEditCommitted;        // an undo step was recorded under id
    std::function<void(const std::string& text)> setClipboardText;
    std::function<std::string()> getClipboardText;
    std::function<void(int note, int velocity)> auditionNote;
    std::function<void(bool begin)> swingGesture;
    std::function<void(int swing)> swingChanged;
    std::function<uint64_t()> randomSeed;                    // empty: the steady clock seeds
    std::function<void()> resizeWindow;
    std::function<void(const Settings& settings)> onSettingsChanged;
    std::function<void()> openManual;
    std::function<void()> openKitDialog;
    std::function<void()> saveKitDialog;
    std::function<void(bool on)> setStandalonePlay;
    std::function<void(bool on)> setRecordArm;
    std::function<void(int pattern)> dragPattern;

    Document& document;
    GridMetrics metrics;

    float zoom = 1.0f;

    // The cursor; its lane is the expanded row.
    int cursorLane = 0;
    int cursorStep = 0;

    // Given to hits the editor switches on and to auditioned notes.
    int velocity = 100;

    int editCount = 0;   // raised by every committed edit
    int reloadCount = 0; // raised by the plug-in after it restored or loaded a state

    // A drag that switches cells to one value.
    bool paintActive = false;
    bool paintOn = false;
    bool paintChanged = false;
    int paintLane = 0;
    int paintStep = 0;

    bool sliderDragActive = false;
    bool sliderDragChanged = false;
    bool sliderDragFine = false;

    int nameEntry = -1; // -1 none, a lane 0..15, or kPatternNameEntry
    std::string nameText;

    int learnLane = -1;
    double learnTime = 0.0; // seconds spent learning

    bool playing = false; // the engine plays a pattern, triggered by the host or standalone
    bool playRequested = false;
    bool recordArmed = false;
    bool recordedSomething = false;

    std::string kitName;

    bool optionsOpen = false;
    bool reaperAttached = false;

    Settings settings;

    // Number drags and option entries.
    int numberField = -1;
    float numberStartY = 0.0f;
    int numberStartValue = 0;
    int numberStartStored = 0; // the field as stored at the press; a release commits only when it differs
    bool numberMoved = false;
    int optionEntryRequest = -1;
    int optionLane = 0;

    // Dragging the shown pattern out as a clip.
    bool patternDragArmed = false;
    float patternDragX = 0.0f;
    float patternDragY = 0.0f;

    // The pressed look of a button; a released or double-clicked button flashes this long.
    static constexpr double kPressFlashSeconds = 0.15;
    int pressedButton = -1;
    bool pressHeld = false;
    bool pressInside = false;
    double pressFlash = 0.0;
    bool pressFlashPending = false;
    // The button drawn pressed now, or -1.
    int shownPressedButton() const;

    // Lane length and lane move drags.
    int moveLane = -1;
    int lengthDragMode = 0; // 0 undecided, 1 changing the length, 2 moving the lane
    float lengthPressY = 0.0f;
    bool laneMoved = false;

    // The keyboard window, placed when the shown pattern changes.
    mutable int keyboardFirstKey = 0;
    mutable int keyboardPattern = -1;

    int lengthLane = -1;
    int lengthAtPress = 0;
    float lengthPressX = 0.0f;
    bool lengthChanged = false;

    // Paging.
    int page = 0;
    int followedPage = -1; // the page last taken from the playhead
    int lastCursorLane = 0; // the cursor last used to place the page
    int lastCursorStep = 0;

    bool shiftDragActive = false;
    bool shiftChanged = false;
    int shiftLane = 0;
    Rect shiftRect;

    bool swingDragActive = false;
    bool swingDragChanged = false;
    Rect swingRect;

    // The slider being dragged.
    Slider sliderDragKind = Slider::Velocity;
    int rampBaseStart = 0;
    int rampBaseEnd = 0;
    int sliderDragZone = -1;
    int sliderDragStep = 0;
    float sliderDragTop = 0.0f;
    float sliderDragHeight = 1.0f;
    double sliderDragValue = 0.0;
    float sliderDragLastY = 0.0f;
    bool sliderDragIsKnob = false;
    bool sliderDragMoved = false;
    double sliderDragStartValue = 0.0;

    // The layout for a window of this size; may move the keyboard window to the shown pattern.
    GridLayout layout(float width, float height) const;

    // Pages of 16 steps that the longest visible lane of the shown pattern needs (1 to 4).
    int pageCount() const;
    bool setPage(int newPage);
    // Turns the page only when a playing step enters another page.
    void followPlayhead(int step);
    // Brings the cursor's page into view when the cursor moved.
    void followCursor();
    // A lane's length in the shown pattern, 1 to 64.
    int lengthOf(int lane) const;
    // Brings cursor and page into range after the project changed under the editor.
    void clampCursor();

    // Edits that publish but record no undo step.
    bool setStep(int lane, int step, bool on);
    bool setLength(int lane, int length);
    // Changes the cursor lane's length as one committed edit.
    bool lengthStep(int delta);

    // The common ends of an edit: commit records one undo step; laneEdit publishes and commits a change.
    void commit();
    bool laneEdit(bool changed);

    // The seed of a random lane fill.
    uint64_t randomFillSeed() const;

    // Step sliders and knobs of the cursor lane; they publish changes but record no undo step.
    int sliderValue(Slider s, int step) const;
    void sliderRange(Slider s, int step, int& lo, int& hi) const;
    Rect sliderRect(const GridLayout& layout, Slider s, int step) const;
    Rect sliderRect(Slider s, int step, float width, float height) const;
    bool hitSlider(const GridLayout& layout, float x, float y, Slider& s, int& step) const;
    int zoneAt(const GridLayout& layout, float x, int step) const;
    int zoneValue(int step, int zone) const;
    bool hoverSlider(float x, float y, float width, float height, Slider& s, int& step, int& zone) const;
    bool setField(Slider s, int step, int value);
    bool stepKnob(Slider s, int step, bool down);
    void dragKnob(float y, bool fine);
    void dragSlider(float y, bool fine);
    void rebaseBoth();

    // Learning a lane's note from the next note played.
    void startLearn(int lane);
    bool learnNote(int note);
    bool learnFlashOn() const;
    // Advances the press flash and the learn timeout by one frame.
    void tick(double seconds);

    // The visible lane count; both are refused while a pattern plays.
    bool addLane();
    bool removeLane();

    // Name entries.
    void finishName(int target, const std::string& text);
    void commitName();
    void closeMenus();
    // A text entry that belongs to the shown pattern remembers it when it opens; should another pattern be
    // shown when it completes, the text is dropped.
    void rememberEntryPattern();

    // Showing another pattern; no edit of the project.
    bool followPlaying(int pattern);
    bool selectPattern(int pattern);
    bool stepPattern(int delta);

    // The options panel's fields (ids 0 to 10) and the four number fields of lanes and bar (100 to 103).
    bool optionShown(int id) const;
    int optionValue(int id) const;
    std::string optionText(int id) const;
    int clampOption(int id, int v) const;
    int stepOption(int id, int v, int delta) const;
    bool setOption(int id, int v);
    bool cycleOption(int id);
    bool finishOptionEntry(int id, const std::string& text);
    Rect optionEntryRect(int id, float width, float height) const;
    int takeOptionEntryRequest();
    void setOptionsOpen(bool open);
    void setSettings(const Settings& newSettings);
    bool togglePassThrough();

    // What lies under a point, the pressable button it names, and its tooltip.
    Target targetAt(const GridLayout& layout, float x, float y) const;
    int buttonAt(float x, float y, float width, float height) const;
    int buttonOf(const GridLayout& layout, const Target& target) const;
    std::string hintAt(float x, float y, float width, float height) const;

    // Mouse presses: a press changes the project at once, or arms a drag that only the release commits.
    void mouseDown(float x, float y, float width, float height, Mods mods);
    void mouseDownImpl(const GridLayout& layout, const Target& target, float x, float y, Mods mods);
    void handleStripPress(const GridLayout& layout, const Target& target, float y, Mods mods);
    void handleBarPress(const GridLayout& layout, const Target& target, float y, Mods mods);
    void beginNumberDrag(int field, int lane, float y, bool doubleClick);
    void handlePatternPress(const GridLayout& layout, const Target& target, float x, float y, Mods mods);

    // Drags publish every change; the release records at most one undo step.
    void mouseDrag(float x, float y, float width, float height, Mods mods);
    void mouseUp();
    void dragSwing(float x);
    void dragLaneShift(float y);

    // Keys and typed text; false: not handled, the key goes on to the host.
    bool keyDown(Key key, bool shift, bool command);
    bool keyDownImpl(Key key, bool shift, bool command);
    bool textInput(const std::string& text);

    // One unit per wheel event on the number fields; false: not handled.
    bool mouseWheel(float x, float y, float width, float height, float delta);

    // Whole patterns and the kit.
    bool copyPattern();
    bool pastePattern();
    bool clearPattern();
    bool clearKit();
    bool openKitFile(const std::string& path);
    bool saveKitFile(const std::string& path);
    // Starts renaming the shown pattern.
    void startPatternName();

    // Standalone play and recording: a recording pass is one undo step, however it ends.
    void togglePlay();
    void toggleRec();
    void endRecordingPass();
    void setStandaloneState(bool play, bool recording);
    bool recordHit(int pattern, int lane, int step, int velocity);

private:
    int visibleLanes() const;
    int longestLength() const;
    int pageOfStep(int step) const;
    void placeKeyboard() const;

    Step cursorLaneStep(int step) const;
    bool coveredByEarlierHit(int step) const;
    void storeDragValue(int value);
    void shiftRamp(int value);
    bool entryPatternGone() const;
    int optionLaneIndex() const;
    int storedOptionValue(int id) const;
    bool flipProjectOption(int id);
    void settingsChanged();
    bool changeOption(int id, int value);
    bool applyOption(int id, int value);
    void setPressedLook(int button, bool doubleClick);
    void endDrags();
    void pressPanel(const Target& target, float y, Mods mods);
    void pressSwing(const GridLayout& layout, float x, Mods mods);
    void pressLengthHandle(const Target& target, float x, float y);
    void pressSlider(const GridLayout& layout, const Target& target, float x, float y, Mods mods);
    void resetVelocityZone(const GridLayout& layout, int step, float x);
    void pressCell(const Target& target);
    void moveCursorToLane(int lane);
    bool stepLaneSpeed(int lane, int delta);
    bool stepLaneDirection(int lane, int delta);
    bool flipLaneBit(int lane, bool solo);
    void dragNumber(float y);
    void decideLengthOrMove(float x, float y);
    void moveLaneTowards(const GridLayout& layout, float y);
    void dragLength(const GridLayout& layout, float x);
    void paintTo(const GridLayout& layout, float x);
    void releaseDrags();
    bool nameEntryKey(Key key);
    bool commandKey(Key key);
    bool shiftKey(Key key);
    bool plainKey(Key key);
    bool swapCursorLane(int delta);
    bool parsedOptionEntry(int id, const std::string& text, int& value) const;

    int entryPattern = -1; // the shown pattern when a pattern's text entry opened, or -1
};

} // namespace cpn
