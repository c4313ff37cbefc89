/*
 * Answers the host's questions about the plug-in's interfaces, buses, latency and sample formats,
 * and prepares it for processing. The constructor fixes the bus layout from the config's channel
 * string, and the later bus answers and arrangement checks follow from it. setupProcessing stores
 * the rate and block size, lays out the scratch channels and then calls OnReset; stopping or
 * deactivating calls OnReset again. Reference counting ends the object's life, so the host's last
 * release deletes it.
 */
#include "platform/iplug/IPlugVST3.h"

#include "platform/vst3/Utf16.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cstdlib>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {
namespace {

constexpr int32 kMidiChannels = 16;
// Every rate a host runs at lies well inside; beyond it the samples of a beat or a note no longer fit the
// audio thread's counts.
constexpr double kLowestSampleRate = 1000.0;
// Both limits are inclusive and checked in setupProcessing.
constexpr double kHighestSampleRate = 1536000.0;

bool same(const TUID iid, const TUID other)
{
    return FUnknownPrivate::iidEqual(iid, other);
}

// Covers the counts 0 to 2 that busLayoutOf lets through; 0 gives the empty arrangement.
SpeakerArrangement arrangementFor(int channels)
{
    switch (channels) {
    case 1:
        return SpeakerArr::kMono;
    case 2:
        return SpeakerArr::kStereo;
    default:
        return SpeakerArr::kEmpty;
    }
}

} // namespace

// The scratch vectors are sized from mBuses, which must therefore stay declared before them in the
// class. Their channel pointers are null until setupProcessing points them into mScratch.
IPlugVST3::IPlugVST3(const InstanceInfo&, const Config& config)
    : mConfig(config),
      mBuses(busLayoutOf(config.channelIOStr)),
      mParams(std::make_unique<IParam[]>(static_cast<size_t>(std::max(config.nParams, 0)))),
      mScratchInputs(static_cast<size_t>(mBuses.audioInputs), nullptr),
      mScratchOutputs(static_cast<size_t>(mBuses.audioOutputs), nullptr)
{
    SetEditorSize(config.plugWidth, config.plugHeight);
    mBypass.InitBool("Bypass", false);
}

IPlugVST3::~IPlugVST3()
{
    // The timer's callback calls OnIdle on this object, so it is detached before the rest is taken
    // down.
    mIdleTimer.detach();
    if (mComponentHandler)
        mComponentHandler->release();
}

IPlugVST3::BusLayout IPlugVST3::busLayoutOf(const char* channelIO)
{
    // Reads the number before the dash, then the one after it, and limits each to 0..2: "0-2"
    // gives no input bus and a stereo output, "1-6" gives 1 and 2. Without a dash the outputs stay
    // 0.
    char* rest = nullptr;
    BusLayout layout;
    layout.audioInputs = static_cast<int>(std::strtol(channelIO, &rest, 10));
    if (rest && *rest == '-')
        layout.audioOutputs = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
    layout.audioInputs = std::clamp(layout.audioInputs, 0, 2);
    layout.audioOutputs = std::clamp(layout.audioOutputs, 0, 2);
    return layout;
}

IParam* IPlugVST3::GetParam(int index)
{
    return index >= 0 && index < NParams() ? &mParams[static_cast<size_t>(index)] : nullptr;
}

const IParam* IPlugVST3::GetParam(int index) const
{
    return index >= 0 && index < NParams() ? &mParams[static_cast<size_t>(index)] : nullptr;
}

IParam* IPlugVST3::paramForId(ParamID id)
{
    // The bypass parameter lives outside mParams, so its id is matched before the rest are taken
    // as indexes.
    if (id == kBypassParamId)
        return &mBypass;
    // The comparison is unsigned, so a large id is refused before the cast to int could turn it
    // negative.
    return id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
}

// FUnknown ----------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // IPluginBase and FUnknown are reachable through both the component and the controller side.
    // Answering them by way of the component gives the same pointer each time, which hosts rely on
    // to compare object identity.
    IComponent* component = this;
    if (same(iid, FUnknown::iid) || same(iid, IPluginBase::iid) || same(iid, IComponent::iid))
        *obj = component;
    else if (same(iid, IAudioProcessor::iid))
        *obj = static_cast<IAudioProcessor*>(this);
    else if (same(iid, IEditController::iid))
        *obj = static_cast<IEditController*>(this);
    else if (same(iid, IMidiMapping::iid) && mConfig.plugDoesMidiIn)
        *obj = static_cast<IMidiMapping*>(this);
    else {
        *obj = nullptr;
        return kNoInterface;
    }
    // The caller owns this reference and must release it.
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::addRef()
{
    // Relaxed order is enough here, since a caller already holds a reference that keeps the object
    // alive.
    return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PLUGIN_API IPlugVST3::release()
{
    // The count starts at 1 for the creator. Acquire-release order makes the other threads'
    // earlier work on the object visible to the one that deletes it.
    const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

// IComponent --------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::getControllerClassId(TUID)
{
    return kNotImplemented; // the component is its own controller
}

tresult PLUGIN_API IPlugVST3::setIoMode(IoMode)
{
    return kNotImplemented;
}

int32 IPlugVST3::audioChannels(BusDirection dir) const
{
    return dir == kInput ? mBuses.audioInputs : mBuses.audioOutputs;
}

bool IPlugVST3::hasEventBus(BusDirection dir) const
{
    return dir == kInput ? mConfig.plugDoesMidiIn : mConfig.plugDoesMidiOut;
}

int32 PLUGIN_API IPlugVST3::getBusCount(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return audioChannels(dir) > 0 ? 1 : 0;
    if (type == kEvent)
        return hasEventBus(dir) ? 1 : 0;
    return 0;
}

tresult PLUGIN_API IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    // The second test also refuses index 0 where the direction has no such bus or the media type
    // is unknown.
    if (index != 0 || index >= getBusCount(type, dir))
        return kInvalidArgument;
    bus = BusInfo();
    bus.mediaType = type;
    bus.direction = dir;
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    const char* name = nullptr;
    if (type == kAudio) {
        bus.channelCount = audioChannels(dir);
        name = dir == kInput ? "Input" : "Output";
    } else {
        bus.channelCount = kMidiChannels;
        name = dir == kInput ? "MIDI Input" : "MIDI Output";
    }
    cpn::vst3::copyUtf16(name, bus.name, 128);
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool)
{
    // Only checks that the bus exists; the requested state is not stored.
    return index >= 0 && index < getBusCount(type, dir) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
    if (!state)
        OnReset();
    return kResultOk;
}

// IAudioProcessor ---------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
    // A direction without channels must be given no bus at all, and any other exactly one bus with
    // the fixed arrangement. A "0-2" plug-in accepts no inputs and one stereo output, and answers
    // kResultFalse to the rest without changing its layout.
    const auto matches = [](const SpeakerArrangement* given, int32 count, int channels) {
        if (channels == 0)
            return count == 0;
        return count == 1 && given && given[0] == arrangementFor(channels);
    };
    const bool ok = matches(inputs, numIns, mBuses.audioInputs) && matches(outputs, numOuts, mBuses.audioOutputs);
    return ok ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    if (index != 0 || audioChannels(dir) == 0)
        return kInvalidArgument;
    arr = arrangementFor(audioChannels(dir));
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples()
{
    // A negative latency would turn into a huge unsigned count, so it is reported as 0.
    return static_cast<uint32>(std::max(mConfig.latency, 0));
}

tresult PLUGIN_API IPlugVST3::setupProcessing(ProcessSetup& setup)
{
    // Written as a negated range so that a rate that is not a number fails too. Nothing has been
    // stored yet, so a refused setup leaves the previous one in force.
    if (!(setup.sampleRate >= kLowestSampleRate && setup.sampleRate <= kHighestSampleRate)
        || setup.maxSamplesPerBlock < 0)
        return kInvalidArgument;
    mSampleRate = setup.sampleRate;
    mBlockCapacity = setup.maxSamplesPerBlock;
    const size_t frames = static_cast<size_t>(mBlockCapacity);
    const size_t inputs = static_cast<size_t>(mBuses.audioInputs);
    const size_t outputs = static_cast<size_t>(mBuses.audioOutputs);
    // One block holds all channels end to end, inputs first. With 2 inputs, 2 outputs and 512
    // frames it has 2048 samples, and the outputs start at 1024 and 1536. Assigning may move the
    // storage, so all channel pointers are set again below.
    mScratch.assign((inputs + outputs) * frames, 0.0);
    for (size_t channel = 0; channel < inputs; ++channel)
        mScratchInputs[channel] = mScratch.data() + channel * frames;
    for (size_t channel = 0; channel < outputs; ++channel)
        mScratchOutputs[channel] = mScratch.data() + (inputs + channel) * frames;
    // Comes last so that an override of OnReset already sees the new sample rate and block size.
    OnReset();
    return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setProcessing(TBool state)
{
    if (!state)
        OnReset();
    return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::getTailSamples()
{
    return kNoTail;
}

} // namespace iplug
