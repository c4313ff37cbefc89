/*
 * Collects a block's MIDI and parameter points from the host, runs the engine on them and returns
 * its MIDI as host events. process() fills the input arrays before it calls the framework, which
 * in turn calls ProcessBlock; the engine's output waits in mMidiOut until process() sends it. The
 * counts say how many entries of each array are live, and setting one to 0 is what empties it.
 * MIDI lasts for one call at most, while parameter changes that no block took stay queued for the
 * next.
 */
#include "plugin/Clatterpine.h"

#include "plugin/HostOutputEvents.h"
#include "plugin/ParameterIndex.h"

#include "engine/StableSort.h"
#include "platform/iplug/AudioPassThrough.h"
#include "platform/iplug/HostLists.h"
#include "platform/iplug/HostMidi.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A bar start this close after the position still counts as before it.
constexpr double kBarTolerance = 1e-9;

// Ardour reports bar starts that lie after the position or bars before it; such a value is
// no bar start of the current position.
bool barStartFits(double barStart, double position, double barLength)
{
    // With a bar length of 4 and a position of 9, a bar start of 8 fits; 12 lies ahead and 4 is
    // more than a bar back. At position 8 a start of 4 fails too, since a new bar begins there.
    return barStart <= position + kBarTolerance && position - barStart < barLength - kBarTolerance;
}

// Clamping can put several records on one offset: in a block of 64 frames, offsets 70 and 90 both
// become 63. The sort must then keep them in the order they were queued.
template <typename Record>
void clampAndSort(Record* records, int count, int frames)
{
    // A block without frames gives 0, because std::clamp needs an upper bound that is not below
    // the lower one.
    const int last = std::max(frames - 1, 0);
    for (int i = 0; i < count; ++i)
        records[i].sampleOffset = std::clamp(records[i].sampleOffset, 0, last);
    cpn::stableSortBy(records, records + count, [](const Record& record) { return record.sampleOffset; });
}

} // namespace

tresult PLUGIN_API Clatterpine::process(ProcessData& data)
{
    mMidiInCount = 0;
    queueHostEvents(data.inputEvents);
    queueParameterPoints(data.inputParameterChanges);
    mMidiOutCount = 0;
    const tresult result = IPlugVST3::process(data);
    // MIDI queued in a call without samples is dropped, but its parameter changes are kept, so a
    // value set while the host is not rendering still reaches the engine.
    if (data.numSamples < 1)
        mMidiInCount = 0;
    // This has an effect only when ProcessBlock did not run, since that sets the count to 0.
    holdChangesForNextBlock();
    sendOutput(data.outputEvents);
    mMidiOutCount = 0;
    return result;
}

void Clatterpine::queueHostEvents(IEventList* events)
{
    iplug::forEachHostEvent(events, [this](const Event& event) {
        iplug::IMidiMsg msg;
        if (iplug::midiFromHostEvent(event, msg))
            addInput(msg.mOffset, msg.mStatus, msg.mData1, msg.mData2);
    });
}

void Clatterpine::queueParameterPoints(IParameterChanges* changes)
{
    iplug::forEachHostPoint(changes, [this](ParamID id, int32 offset, ParamValue value) {
        iplug::IMidiMsg msg;
        // Ids 1 to 33, swing and the mute and solo switches, go to the engine with their offsets.
        // Another id is queued only if it stands for a MIDI controller.
        if (id >= ParamID(cpn::kParamSwing) && id < ParamID(cpn::kNumParams))
            addParamChange(static_cast<int>(id), offset, value);
        else if (iplug::midiFromProxyPoint(id, offset, value, msg))
            addInput(msg.mOffset, msg.mStatus, msg.mData1, msg.mData2);
    });
}

void Clatterpine::addInput(int offset, int status, int data1, int data2)
{
    // Events beyond the array's capacity are dropped, as nothing is allocated here.
    if (mMidiInCount >= kMaxMidiEvents)
        return;
    cpn::MidiEvent& event = mMidiIn[static_cast<size_t>(mMidiInCount++)];
    event.sampleOffset = offset;
    event.status = static_cast<uint8_t>(status);
    event.data1 = static_cast<uint8_t>(std::clamp(data1, 0, 127));
    event.data2 = static_cast<uint8_t>(std::clamp(data2, 0, 127));
}

void Clatterpine::addParamChange(int parameter, int offset, double normalised)
{
    if (parameter < cpn::kParamSwing || parameter >= cpn::kNumParams || mParamChangeCount >= kMaxParamChanges)
        return;
    cpn::ParamChange& change = mParamChanges[static_cast<size_t>(mParamChangeCount++)];
    // Only the lower bound is applied here; ProcessBlock clamps to the block's length once it
    // knows it.
    change.sampleOffset = std::max(offset, 0);
    // The engine takes plain whole values, so the host's 0 to 1 is mapped through the parameter's
    // own range and rounded.
    change.value = static_cast<int32_t>(std::lround(GetParam(parameter)->FromNormalized(normalised)));
    if (parameter == cpn::kParamSwing) {
        change.kind = 0;
        change.lane = 0;
    } else if (parameter < cpn::kParamSoloFirst) {
        // The lane is the distance from the first parameter of its group: parameter 5 is the mute
        // of lane 3, and parameter 20 is the solo of lane 2.
        change.kind = 1;
        change.lane = parameter - cpn::kParamMuteFirst;
    } else {
        change.kind = 2;
        change.lane = parameter - cpn::kParamSoloFirst;
    }
}

// Points that no block took (the host bypassed the plug-in) apply at the start of the next
// processed block, in the order they came: their old offsets would reorder them across calls.
void Clatterpine::holdChangesForNextBlock()
{
    for (int i = 0; i < mParamChangeCount; ++i)
        mParamChanges[static_cast<size_t>(i)].sampleOffset = 0;
}

void Clatterpine::sendOutput(IEventList* events) const
{
    if (!events)
        return;
    for (int i = 0; i < mMidiOutCount; ++i) {
        Event event{};
        // A message with no host form is skipped and the rest are still sent.
        if (cpn::toHostEvent(mMidiOut[static_cast<size_t>(i)], event))
            events->addEvent(event);
    }
}

void Clatterpine::ProcessBlock(double** inputs, double** outputs, int frames)
{
    iplug::passAudioThrough(inputs, NInChansConnected(), outputs, NOutChansConnected(), frames);
    // Both lists are put in time order before the engine sees them, as they were queued in the
    // order the host listed them, with controller points after events.
    clampAndSort(mMidiIn.data(), mMidiInCount, frames);
    clampAndSort(mParamChanges.data(), mParamChangeCount, frames);
    const cpn::BlockContext context = blockContext(frames);
    mMidiOutCount = mEngine.process(context, mMidiIn.data(), mMidiInCount, mParamChanges.data(), mParamChangeCount,
                                    mMidiOut.data(), kMaxMidiEvents);
    mMidiInCount = 0;
    // Marks the changes as taken; otherwise holdChangesForNextBlock would keep them and the next
    // block would apply them again.
    mParamChangeCount = 0;
}

cpn::BlockContext Clatterpine::blockContext(int frames) const
{
    const iplug::ITimeInfo& time = GetTimeInfo();
    cpn::BlockContext context;
    context.sampleRate = GetSampleRate();
    context.numSamples = frames;
    context.playing = time.mTransportIsRunning;
    // Missing or unusable transport values become 120 BPM and 4/4, so the division below never has
    // a zero denominator.
    context.tempo = time.mTempo > 0.0 ? time.mTempo : 120.0;
    context.ppqValid = time.mPPQPos >= 0.0;
    context.ppqPos = context.ppqValid ? time.mPPQPos : 0.0;
    context.timeSigNum = time.mNumerator > 0 ? time.mNumerator : 4;
    context.timeSigDen = time.mDenominator > 0 ? time.mDenominator : 4;
    // The length is in quarter notes, the unit of the positions: 7/8 gives 4 * 7 / 8 = 3.5.
    const double barLength = 4.0 * context.timeSigNum / context.timeSigDen;
    // Without a valid position there is nothing to compare the bar start with, so one that is not
    // negative is accepted as it is.
    context.barValid =
        time.mLastBar >= 0.0 && (!context.ppqValid || barStartFits(time.mLastBar, context.ppqPos, barLength));
    context.barStartPpq = context.barValid ? time.mLastBar : 0.0;
    context.loopEnabled = time.mTransportLoopEnabled;
    context.loopStart = time.mCycleStart;
    context.loopEnd = time.mCycleEnd;
    return context;
}
