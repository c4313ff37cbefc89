/*
 * Runs one audio block for the host. Parameter changes come first, then MIDI, then transport data,
 * so the plug-in's ProcessBlock sees all three up to date. Audio is converted into double scratch
 * buffers, processed there and converted back to the host's sample size; with bypass on, it goes
 * from the host's inputs to its outputs without touching the scratch. Only the first bus in each
 * direction is used, and the connected channel counts are refreshed from the host's buffers before
 * audio is moved.
 */
#include "platform/iplug/IPlugVST3.h"

#include "platform/iplug/AudioPassThrough.h"
#include "platform/iplug/HostLists.h"
#include "platform/iplug/HostMidi.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {
namespace {

// The channel list of the first bus, or null when the host gave none.
template <typename Sample>
Sample** channelList(AudioBusBuffers* buses, int32 count)
{
    if (!buses || count < 1)
        return nullptr;
    if constexpr (sizeof(Sample) == sizeof(Sample32))
        return reinterpret_cast<Sample**>(buses[0].channelBuffers32);
    else
        return reinterpret_cast<Sample**>(buses[0].channelBuffers64);
}

// Returns 0 whenever channelList would return null, so loops bounded by this count never touch a
// missing list. The 32 and 64 bit list pointers share a union in the SDK, so one null check covers
// both sample sizes.
int channelCount(AudioBusBuffers* buses, int32 count, int busChannels)
{
    if (!buses || count < 1 || !buses[0].channelBuffers32)
        return 0;
    // The host's count is limited to what the bus has: 6 channels on a 2 channel bus give 2, and a
    // negative count gives 0.
    return std::clamp(static_cast<int>(buses[0].numChannels), 0, busChannels);
}

template <typename Sample>
void copyIn(Sample* const* host, int channels, double* const* scratch, int frames)
{
    for (int channel = 0; channel < channels; ++channel) {
        const Sample* from = host[channel];
        double* to = scratch[channel];
        // A null channel is filled with zeros; otherwise the scratch would still hold an earlier
        // block's samples.
        if (from)
            std::copy(from, from + frames, to);
        else
            std::fill(to, to + frames, 0.0);
    }
}

template <typename Sample>
void copyOut(double* const* scratch, int channels, Sample* const* host, int frames)
{
    for (int channel = 0; channel < channels; ++channel) {
        // A channel the host left null is skipped. The cast narrows to float when the host runs in
        // 32 bit.
        if (Sample* to = host[channel])
            std::transform(scratch[channel], scratch[channel] + frames, to,
                           [](double sample) { return static_cast<Sample>(sample); });
    }
}

template <typename Sample>
void silence(Sample* const* host, int channels, int frames)
{
    // No sources and a source count of 0 leave nothing to pass, so the outputs are only cleared.
    passAudioThrough<Sample>(nullptr, 0, host, channels, frames);
}

} // namespace

// Parameters, MIDI and time are handled even when the block has no samples, since a VST3 host may
// call with zero samples just to deliver parameter changes.
tresult PLUGIN_API IPlugVST3::process(ProcessData& data)
{
    applyParameterChanges(data.inputParameterChanges);
    passIncomingMidi(data);
    updateTimeInfo(data.processContext);
    const int frames = std::max(data.numSamples, 0);
    // The scratch buffers hold mBlockCapacity frames per channel, so this test must come before
    // anything is copied into them.
    if (frames > mBlockCapacity) {
        // More than the host announced in setupProcessing: there is no room to process it.
        mOutChansConnected = channelCount(data.outputs, data.numOutputs, mBuses.audioOutputs);
        if (data.symbolicSampleSize == kSample64)
            silence(channelList<Sample64>(data.outputs, data.numOutputs), mOutChansConnected, frames);
        else
            silence(channelList<Sample32>(data.outputs, data.numOutputs), mOutChansConnected, frames);
        return kResultFalse;
    }
    if (GetBypassed())
        bypassAudio(data, frames);
    else
        runProcessBlock(data, frames);
    return kResultOk;
}

// Every point is applied before any audio of the block is processed, so the parameter ends at the
// last point visited; the offset is only handed on to OnParamChange. Ids without a parameter are
// skipped here, and passIncomingMidi walks the same list again for the proxies.
void IPlugVST3::applyParameterChanges(IParameterChanges* changes)
{
    forEachHostPoint(changes, [this](ParamID id, int32 offset, ParamValue value) {
        IParam* param = paramForId(id);
        if (!param)
            return;
        param->SetNormalized(value);
        // The bypass has no index to report; process reads it through GetBypassed after this.
        if (param != &mBypass)
            OnParamChange(static_cast<int>(id), kHost, offset);
    });
}

void IPlugVST3::passIncomingMidi(const ProcessData& data)
{
    if (!mConfig.plugDoesMidiIn)
        return;
    IMidiMsg msg;
    // All events go before all proxy points, so messages are not sorted by time across the two
    // lists: a note at offset 100 is passed before a controller at offset 10.
    forEachHostEvent(data.inputEvents, [&](const Event& event) {
        if (midiFromHostEvent(event, msg))
            ProcessMidiMsg(msg);
    });
    forEachHostPoint(data.inputParameterChanges, [&](ParamID id, int32 offset, ParamValue value) {
        if (midiFromProxyPoint(id, offset, value, msg))
            ProcessMidiMsg(msg);
    });
}

void IPlugVST3::updateTimeInfo(const ProcessContext* context)
{
    // Starts from defaults in every block, so a value the host stops giving falls back instead of
    // keeping its last reading.
    ITimeInfo info;
    if (context) {
        // A value counts only if the host flagged it as valid and it is finite, which keeps NaN
        // and infinity out of the time info.
        const auto given = [context](uint32 flag, double value) {
            return (context->state & flag) != 0 && std::isfinite(value);
        };
        if (given(ProcessContext::kTempoValid, context->tempo))
            info.mTempo = context->tempo;
        if (context->state & ProcessContext::kTimeSigValid) {
            info.mNumerator = context->timeSigNumerator;
            info.mDenominator = context->timeSigDenominator;
        }
        if (given(ProcessContext::kProjectTimeMusicValid, context->projectTimeMusic))
            info.mPPQPos = context->projectTimeMusic;
        if (given(ProcessContext::kBarPositionValid, context->barPositionMusic))
            info.mLastBar = context->barPositionMusic;
        // Both ends are taken or neither, so a new start is never paired with a default end.
        if (given(ProcessContext::kCycleValid, context->cycleStartMusic) &&
            given(ProcessContext::kCycleValid, context->cycleEndMusic)) {
            info.mCycleStart = context->cycleStartMusic;
            info.mCycleEnd = context->cycleEndMusic;
        }
        // The SDK defines no validity flag for the sample position, so it is read unconditionally.
        info.mSamplePos = static_cast<double>(context->projectTimeSamples);
        info.mTransportIsRunning = (context->state & ProcessContext::kPlaying) != 0;
        info.mTransportLoopEnabled = (context->state & ProcessContext::kCycleActive) != 0;
    }
    mTimeInfo = info;
    mLastTransport.store({info.mTempo, info.mNumerator, info.mDenominator});
}

void IPlugVST3::runProcessBlock(ProcessData& data, int frames)
{
    mInChansConnected = channelCount(data.inputs, data.numInputs, mBuses.audioInputs);
    mOutChansConnected = channelCount(data.outputs, data.numOutputs, mBuses.audioOutputs);
    const bool wide = data.symbolicSampleSize == kSample64;
    if (wide)
        copyIn(channelList<Sample64>(data.inputs, data.numInputs), mInChansConnected, mScratchInputs.data(), frames);
    else
        copyIn(channelList<Sample32>(data.inputs, data.numInputs), mInChansConnected, mScratchInputs.data(), frames);
    // The 32 bit list serves as the null test for both sample sizes, again because of the union.
    // ProcessBlock gets null inputs when the host gave no input list, as for an instrument without
    // audio input.
    double** inputs = channelList<Sample32>(data.inputs, data.numInputs) ? mScratchInputs.data() : nullptr;
    ProcessBlock(inputs, mScratchOutputs.data(), frames);
    if (wide)
        copyOut(mScratchOutputs.data(), mOutChansConnected, channelList<Sample64>(data.outputs, data.numOutputs), frames);
    else
        copyOut(mScratchOutputs.data(), mOutChansConnected, channelList<Sample32>(data.outputs, data.numOutputs), frames);
}

// Works directly on the host's buffers in their own sample type; ProcessBlock is not called at
// all.
void IPlugVST3::bypassAudio(ProcessData& data, int frames)
{
    mInChansConnected = channelCount(data.inputs, data.numInputs, mBuses.audioInputs);
    mOutChansConnected = channelCount(data.outputs, data.numOutputs, mBuses.audioOutputs);
    if (data.symbolicSampleSize == kSample64)
        passAudioThrough(channelList<Sample64>(data.inputs, data.numInputs), mInChansConnected,
                         channelList<Sample64>(data.outputs, data.numOutputs), mOutChansConnected, frames);
    else
        passAudioThrough(channelList<Sample32>(data.inputs, data.numInputs), mInChansConnected,
                         channelList<Sample32>(data.outputs, data.numOutputs), mOutChansConnected, frames);
}

} // namespace iplug
