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
}

Clatterpine::~Clatterpine() = default;

void Clatterpine::initParameters()
{
    GetParam(cpn::kParamEdit)->InitInt("Edit (internal, do not automate)", 0, 0, 1000000);
    GetParam(cpn::kParamSwing)->InitInt("Swing", 0, 0, 100, "%");
    for (int lane = 1; lane <= cpn::kNumLanes; ++lane) {
        const std::string number = std::to_string(lane);
        GetParam(cpn::kParamMuteFirst + lane - 1)->InitBool(("Mute " + number).c_str(), false);
        GetParam(cpn::kParamSoloFirst + lane - 1)->InitBool(("Solo " + number).c_str(), false);
    }
}

void Clatterpine::installFirstCallbacks()
{
    mEditor.onProjectChanged = [this] { publishProject(); };
    mEditor.onEditCommitted = [this](uint32_t id) { editMade(id); };
}

void Clatterpine::installOtherCallbacks()
{
    mEditor.swingGesture = [this](bool begin) {
        if (begin)
            BeginInformHostOfParamChange(cpn::kParamSwing);
        else
            EndInformHostOfParamChange(cpn::kParamSwing);
    };
    mEditor.swingChanged = [this](int swing) {
        GetParam(cpn::kParamSwing)->Set(swing);
        informHost(cpn::kParamSwing);
    };
    mEditor.resizeWindow = [this] { fitWindow(); };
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
    mMidiInCount = 0;
    mMidiOutCount = 0;
    mEngine.prepare(GetSampleRate(), GetBlockSize());
}
