/*
 * Joins the document's editor, the engine and the host when an instance is made. The editor knows
 * neither of the others here: it calls the functions installed on it, which publish the project to
 * the engine, report edits and swing to the host, and reach the clipboard, files and dialogs. The
 * settings are applied before the window is fitted, because its size follows from their zoom.
 */
#include "plugin/Clatterpine.h"

#include "plugin/ClatterpineConfig.h"
#include "plugin/ParameterIndex.h"
#include "plugin/ZoomPercent.h"

#include "model/NoteNameConvention.h"
#include "model/Settings.h"

#include <string>

Clatterpine::Clatterpine(const iplug::InstanceInfo& info) : iplug::IPlugVST3(info, cpn::clatterpineConfig())
{
    initParameters();
    installFirstCallbacks();
    applyUserSettings();
    installOtherCallbacks();
    // The size reported before the first window opens is that of the window the settings' zoom makes.
    fitWindow();
    // Nothing is drawn yet: the framework calls these two functions later, when it needs the
    // editor's window.
    mMakeGraphicsFunc = [this] { return createEditorGraphics(); };
    mLayoutFunc = [this](iplug::igraphics::IGraphics* graphics) { layoutEditor(graphics); };
}

// A window still open goes before the editor and the engine that its controls hold.
Clatterpine::~Clatterpine()
{
    CloseEditorGraphics();
}

void Clatterpine::initParameters()
{
    // Holds a history id rather than a sound setting. An undo in the host sets it back, and its
    // value then names the state to restore.
    GetParam(cpn::kParamEdit)->InitInt("Edit (internal, do not automate)", 0, 0, 1000000);
    GetParam(cpn::kParamSwing)->InitInt("Swing", 0, 0, 100, "%");
    for (int lane = 1; lane <= cpn::kNumLanes; ++lane) {
        const std::string number = std::to_string(lane);
        // Names count lanes from 1 and indices from 0: lane 3 is "Mute 3" at kParamMuteFirst + 2.
        GetParam(cpn::kParamMuteFirst + lane - 1)->InitBool(("Mute " + number).c_str(), false);
        GetParam(cpn::kParamSoloFirst + lane - 1)->InitBool(("Solo " + number).c_str(), false);
    }
}

void Clatterpine::installFirstCallbacks()
{
    // The callbacks keep a bare this, which holds because mEditor is a member and goes with the
    // instance.
    mEditor.onProjectChanged = [this] { publishProject(); };
    mEditor.onEditCommitted = [this](uint32_t id) { editMade(id); };
    mEditor.setClipboardText = [this](const std::string& text) { setClipboardText(text); };
    mEditor.getClipboardText = [this] { return clipboardText(); };
    mEditor.auditionNote = [this](int note, int velocity) { mEngine.requestAudition(note, velocity); };
}

void Clatterpine::installOtherCallbacks()
{
    // Begin and end bracket the values sent by swingChanged, so the host can take one drag as one
    // automation gesture.
    mEditor.swingGesture = [this](bool begin) {
        if (begin)
            BeginInformHostOfParamChange(cpn::kParamSwing);
        else
            EndInformHostOfParamChange(cpn::kParamSwing);
    };
    mEditor.swingChanged = [this](int swing) {
        // informHost gets only the index, so the parameter must hold the new value first.
        GetParam(cpn::kParamSwing)->Set(swing);
        informHost(cpn::kParamSwing);
    };
    mEditor.resizeWindow = [this] { fitWindow(); };
    mEditor.onSettingsChanged = [](const cpn::Settings& settings) {
        cpn::writeSettingsFile(cpn::settingsFilePath(), settings);
    };
    mEditor.openManual = [this] { openManual(); };
    mEditor.openKitDialog = [this] { openKit(); };
    mEditor.saveKitDialog = [this] { saveKit(); };
    // The shown pattern is read when play is switched, not when the callback is installed.
    mEditor.setStandalonePlay = [this](bool on) { mEngine.requestStandalone(on, mDocument.project.shownPattern); };
    mEditor.setRecordArm = [this](bool on) { mEngine.setRecordArm(on); };
    mEditor.dragPattern = [this](int pattern) { dragPattern(pattern); };
}

void Clatterpine::publishProject()
{
    mEngine.publish(mDocument.project);
}

// The settings file is read once, when the instance is made; without one the defaults hold.
void Clatterpine::applyUserSettings()
{
    cpn::Settings settings;
    cpn::readSettingsFile(cpn::settingsFilePath(), settings);
    mEditor.settings = settings;
    cpn::setNoteNamesC3(settings.noteNamesC3);
    mEditor.zoom = cpn::zoomFromPercent(settings.defaultZoom);
}

void Clatterpine::OnReset()
{
    // Zero counts are enough to drop queued MIDI; the arrays keep their old contents beyond the
    // count. Parameter changes still waiting are left in their queue.
    mMidiInCount = 0;
    mMidiOutCount = 0;
    mEngine.prepare(GetSampleRate(), GetBlockSize());
}
