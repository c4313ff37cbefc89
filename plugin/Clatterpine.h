#pragma once

#include "editor/logic/Editor.h"
#include "editor/logic/GridMetrics.h"
#include "editor/surface/GridControl.h"
#include "engine/BlockRecords.h"
#include "engine/Engine.h"
#include "model/Document.h"
#include "platform/iplug/IPlugVST3.h"
#include "plugin/ReaperApi.h"
#include "plugin/TimelinePoller.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The plug-in: it turns what the host delivers each block into the engine's input and the
// engine's output back into host events.
class Clatterpine final : public iplug::IPlugVST3 {
public:
    static constexpr int kMaxMidiEvents = 2048;
    static constexpr int kMaxParamChanges = 256;

    explicit Clatterpine(const iplug::InstanceInfo& info);
    ~Clatterpine() override;

    void OnParamChange(int, iplug::EParamSource, int) override {}
    void OnIdle() override { pollTimeline(); }
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    void ProcessBlock(double** inputs, double** outputs, int frames) override;
    void ProcessMidiMsg(const iplug::IMidiMsg&) override {}
    void OnReset() override;

    // Tells the editor whether the host is REAPER and, there, hands each new timeline of the track to
    // the engine.
    void pollTimeline();
    // Both bind the table through the context the host gave to initialize; false without one.
    bool attachReaper(cpn::ReaperApi& api);
    bool attachTimeline(cpn::ReaperApi& api) { return attachReaper(api); }
    void OnUIOpen() override;
    void OnUIClose() override;
    void OnParamChangeUI(int index, iplug::EParamSource source) override;
    void OnRestoreState() override;
    bool SerializeState(iplug::StreamWriter& writer) override;
    bool LoadState(Steinberg::IBStream* stream) override;

    // The host learns of every swing, mute and solo change of the edit, then of its history id, so
    // that it holds an undoable change.
    void editMade(uint32_t id);
    // Parameters 1 to 33 from the project; with `inform` each changed one is sent to the host.
    void syncParams(bool inform);
    void informHost(int index);
    // Restores the history state that parameter 0 names.
    void restoreFromParam();
    // Swing, mute and solo from parameters 1 to 33 into the project and the current history state,
    // without an undo step; true when the project changed.
    bool mirrorParams();
    // The window, or the size reported for a window still to be opened, fitted to the visible lanes
    // and the zoom.
    void fitWindow();

    // The folder the kit's choosers start in: the user's folder, as for the settings.
    static std::string kitFolder();
    // The framework's make-graphics and layout functions, and the key function the layout installs.
    std::unique_ptr<iplug::igraphics::IGraphics> createEditorGraphics();
    void layoutEditor(iplug::igraphics::IGraphics* graphics);
    bool keyHandler(GridControl& grid, const iplug::igraphics::IKeyPress& key, bool isUp);

    // The engine's view of the host's transport for a block of `frames`.
    cpn::BlockContext blockContext(int frames) const;
    // Queue one MIDI event (data bytes clamped to 0..127) while there is room.
    void addInput(int offset, int status, int data1, int data2);
    // Queue one point of swing, mute or solo (parameters 1 to 33) while there is room.
    void addParamChange(int parameter, int offset, double normalised);

private:
    friend struct ClatterpineProbe; // the tests' look inside

    void initParameters();
    void installFirstCallbacks();
    void applyUserSettings();
    void installOtherCallbacks();
    void pushParametersToEditor();
    void publishProject();
    void setClipboardText(const std::string& text);
    std::string clipboardText();
    void openKit();
    void saveKit();
    void openManual();
    void dragPattern(int pattern);
    void queueHostEvents(Steinberg::Vst::IEventList* events);
    void queueParameterPoints(Steinberg::Vst::IParameterChanges* changes);
    void holdChangesForNextBlock();
    void sendOutput(Steinberg::Vst::IEventList* events) const;

    std::array<cpn::MidiEvent, kMaxMidiEvents> mMidiIn{};
    std::array<cpn::MidiEvent, kMaxMidiEvents> mMidiOut{};
    int32_t mMidiInCount = 0;
    std::array<cpn::ParamChange, kMaxParamChanges> mParamChanges{};
    int32_t mParamChangeCount = 0;
    int32_t mMidiOutCount = 0;
    cpn::TimelinePoller mTimeline{[this](cpn::ReaperApi& api) { return attachTimeline(api); }};
    cpn::Document mDocument; // a default project with history entry 0
    cpn::Engine mEngine;
    cpn::GridMetrics mMetrics;
    cpn::Editor mEditor{mDocument, mMetrics};
};
