#pragma once

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/HostStream.h"
#include "platform/iplug/IdleTimer.h"
#include "platform/iplug/IPlugByteChunk.h"
#include "platform/iplug/IPlugConfig.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/IPlugMidi.h"
#include "platform/iplug/IPlugParameter.h"
#include "platform/iplug/IPlugTimeInfo.h"
#include "platform/iplug/LastTransport.h"
#include "platform/iplug/StateShims.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iplug {

class IPlugVST3View;

// The framework's VST3 plug-in: one object that is the host's component, audio processor, edit
// controller and MIDI mapping. Hosts initialise and terminate such an object twice (once as
// component, once as controller), so both calls may come again. One reference count serves every
// interface; the object deletes itself when it reaches 0.
class IPlugVST3 : public ComponentStateShim,
                  public ControllerStateShim,
                  public Steinberg::Vst::IAudioProcessor,
                  public Steinberg::Vst::IMidiMapping,
                  public igraphics::IGEditorDelegate {
public:
    // The id of the framework's bypass parameter, outside the plug-in's and the proxies' ids.
    static constexpr Steinberg::Vst::ParamID kBypassParamId = 65536;

    IPlugVST3(const InstanceInfo& info, const Config& config);
    virtual ~IPlugVST3();
    IPlugVST3(const IPlugVST3&) = delete;
    IPlugVST3& operator=(const IPlugVST3&) = delete;

    int NParams() const { return mConfig.nParams; }
    IParam* GetParam(int index);
    const IParam* GetParam(int index) const;
    bool GetBypassed() const { return mBypass.Bool(); }
    double GetSampleRate() const { return mSampleRate; }
    int GetBlockSize() const { return mBlockCapacity; }
    // The transport of the block being processed (audio thread).
    const ITimeInfo& GetTimeInfo() const { return mTimeInfo; }
    // Any thread: the tempo and meter of the last processed block, read whole.
    LastTransport::Values GetLastTransport() const { return mLastTransport.load(); }
    // The audio channels the host connected for the block being processed.
    int NInChansConnected() const { return mInChansConnected; }
    int NOutChansConnected() const { return mOutChansConnected; }

    // Audio thread: one block, unless the host bypasses the plug-in; frames may be 0.
    virtual void ProcessBlock(double** inputs, double** outputs, int frames) = 0;
    // Audio thread: each incoming MIDI message, in the order the host gave them.
    virtual void ProcessMidiMsg(const IMidiMsg&) {}
    // Audio thread: each point the host gave for one of the plug-in's parameters, after it was stored.
    virtual void OnParamChange(int, EParamSource, int) {}
    // Main thread: the host set one of the plug-in's parameters.
    virtual void OnParamChangeUI(int, EParamSource) {}
    // While no block runs: the host set up or stopped processing.
    virtual void OnReset() {}
    // Main thread, every 20 ms while a host run loop drives the idle timer.
    virtual void OnIdle() {}

    // The context the host gave to initialize, held until terminate; null outside that span.
    Steinberg::FUnknown* GetHostContext() const { return mHostContext; }
    // The host's name in lower case, as the host gave it to initialize; empty outside that span.
    const std::string& GetHostName() const { return mHostName; }
    bool HostIsReaper() const;
    // A window's run loop drives the idle timer while the host context gave none; true when this call
    // started it there. Detaching a loop that does not drive it changes nothing.
    bool AttachIdleRunLoop(Steinberg::Linux::IRunLoop* loop);
    void DetachIdleRunLoop(Steinberg::Linux::IRunLoop* loop);

    // Main thread: the editor's window opened or is about to close.
    virtual void OnUIOpen() {}
    virtual void OnUIClose() {}
    // Main thread: a state was loaded, with the bypass flag after it.
    virtual void OnRestoreState() {}
    // Main thread: the plug-in's part of the state. Saving writes it to the host's stream and may bring the
    // plug-in's own data up to date first, so it is not const; it fails before writing anything when the part
    // cannot be written whole. Loading reads the part from the host's stream by the lengths it holds, so that
    // nothing after it is read, and takes it; false refuses the state (on its lengths or its content, or the
    // stream ended first), in which case nothing may have changed.
    virtual bool SerializeState(StreamWriter& writer) { return SerializeParams(writer); }
    virtual bool LoadState(Steinberg::IBStream* stream);
    // Every parameter's value as a double, in index order.
    bool SerializeParams(StreamWriter& writer) const;
    int ParamsBytes() const { return NParams() * int(sizeof(double)); }
    // Reads what SerializeParams wrote, storing each value rounded and clamped (a number that is not
    // finite becomes the default); -1, storing nothing, when not all of them are there.
    int UnserializeParams(const IByteChunk& chunk, int start);

    // Main thread: the plug-in's own change of a parameter, stored and reported to the host as one
    // edit (without a gesture around it), then OnParamChangeUI with kUI.
    void SendParameterValueFromUI(int index, double normalized);
    // Main thread: a value pushed to the editor: OnParamChangeUI with kDelegate; nothing is stored.
    void SendParameterValueFromDelegate(int index, double value, bool normalized);
    // The host's gesture around a run of edits of one parameter.
    void BeginInformHostOfParamChange(int index);
    void EndInformHostOfParamChange(int index);

    // The editor: when the host opens a view, the make-graphics function makes the window's graphics
    // context and the layout function fills it. Without a make-graphics function there is no view.
    std::function<std::unique_ptr<igraphics::IGraphics>()> mMakeGraphicsFunc;
    std::function<void(igraphics::IGraphics*)> mLayoutFunc;
    // The open window's graphics context; null while no window is open.
    igraphics::IGraphics* GetUI() const { return mGraphics.get(); }
    // The editor view's side of opening and closing a window: the graphics context made and laid out, null
    // without a make-graphics function or while one is open; and its end.
    igraphics::IGraphics* OpenEditorGraphics();
    void CloseEditorGraphics();
    // The editor size reported to the host for the next window.
    void SetEditorSize(int width, int height);
    int GetEditorWidth() const { return mEditorWidth; }
    int GetEditorHeight() const { return mEditorHeight; }
    // The window's new size from the user interface becomes the editor size; with a platform resize the
    // open view's window follows and the host is asked to follow too.
    void EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) override;

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginBase. Hosts call both twice on this one object; a second initialize holds the new context
    // in place of the earlier one, and the first terminate ends the connection.
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IComponent
    Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                                 Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                    Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    // Stores every parameter point, switches bypass, updates the transport, passes the incoming
    // MIDI to ProcessMidiMsg and then either runs ProcessBlock or, bypassed, copies the audio.
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // IEditController
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                                        Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

protected:
    // The component's state is the plug-in's part followed by the bypass flag; the controller has no
    // state of its own, since the component holds everything.
    Steinberg::tresult componentGetState(Steinberg::IBStream* state) override;
    Steinberg::tresult componentSetState(Steinberg::IBStream* state) override;
    Steinberg::tresult controllerGetState(Steinberg::IBStream* state) override;
    Steinberg::tresult controllerSetState(Steinberg::IBStream* state) override;

private:
    struct BusLayout {
        int audioInputs = 0;  // channels of the main input bus; 0 means no input bus
        int audioOutputs = 0; // channels of the main output bus
    };

    static BusLayout busLayoutOf(const char* channelIO);
    Steinberg::int32 audioChannels(Steinberg::Vst::BusDirection dir) const;
    bool hasEventBus(Steinberg::Vst::BusDirection dir) const;
    IParam* paramForId(Steinberg::Vst::ParamID id);
    void startIdleTimer();
    void applyBypassFlag(Steinberg::IBStream* state);

    friend class IPlugVST3View;
    void AttachEditorView(IPlugVST3View* view) { mView = view; }

    // Processing.
    void applyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void passIncomingMidi(const Steinberg::Vst::ProcessData& data);
    void updateTimeInfo(const Steinberg::Vst::ProcessContext* context);
    void runProcessBlock(Steinberg::Vst::ProcessData& data, int frames);
    void bypassAudio(Steinberg::Vst::ProcessData& data, int frames);

    const Config mConfig;
    const BusLayout mBuses;
    std::unique_ptr<IParam[]> mParams;
    IParam mBypass;
    std::atomic<Steinberg::uint32> mRefCount{1};
    Steinberg::Vst::IComponentHandler* mComponentHandler = nullptr;
    Steinberg::IPtr<Steinberg::FUnknown> mHostContext;
    std::string mHostName;
    IdleTimer mIdleTimer{[this] { OnIdle(); }};
    int mEditorWidth = 0;
    int mEditorHeight = 0;
    std::unique_ptr<igraphics::IGraphics> mGraphics;
    IPlugVST3View* mView = nullptr;

    // Set up while no block runs.
    double mSampleRate = 44100.0;
    int mBlockCapacity = 0;
    std::vector<double> mScratch; // the input channels' samples, then the output channels'
    std::vector<double*> mScratchInputs;
    std::vector<double*> mScratchOutputs;

    // Audio thread.
    ITimeInfo mTimeInfo;
    LastTransport mLastTransport;
    int mInChansConnected = 0;
    int mOutChansConnected = 0;
};

} // namespace iplug
