/*
 * Plays the host for the plug-in tests, keeping what crosses the VST3 interfaces in plain
 * containers that a test can fill beforehand and inspect afterwards. Block ties the pieces
 * together: its constructor points one ProcessData at its own event lists, parameter changes,
 * transport and channel buffers, so a test fills those members and passes data to the processor.
 * Output events then go through outputMidi, which turns each into an OutMidi, and describe prints
 * the result as text. The stream and the component handler stand apart from a block and record
 * state bytes and edits.
 */
#include "tests/plugin/TestHost.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <algorithm>
#include <iterator>
#include <sstream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace cpn::test {

int32 PLUGIN_API EventList::getEventCount()
{
    return static_cast<int32>(events.size());
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    // An index listed in failing reports an error although its event exists and is still counted,
    // so a test can put an unreadable event between good ones. On either error e is left
    // untouched.
    if (index < 0 || index >= getEventCount() || failing.count(index))
        return kInvalidArgument;
    e = events[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    events.push_back(e);
    return kResultOk;
}

int32 PLUGIN_API ParamQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API ParamQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= getPointCount() || failing.count(index))
        return kInvalidArgument;
    sampleOffset = points[static_cast<size_t>(index)].first;
    value = points[static_cast<size_t>(index)].second;
    return kResultOk;
}

tresult PLUGIN_API ParamQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Taken before the append, the count is the new point's index: with two points held, the third
    // gets 2. Points stay in call order and are not sorted by offset.
    index = getPointCount();
    points.emplace_back(sampleOffset, value);
    return kResultOk;
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<int32>(queues.size());
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return queues[static_cast<size_t>(index)].get();
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // Each id keeps a single queue: asking again for a known id returns the existing queue and its
    // index, so later points join the earlier ones.
    for (size_t i = 0; i < queues.size(); ++i) {
        if (queues[i]->id == id) {
            index = static_cast<int32>(i);
            return queues[i].get();
        }
    }
    index = getParameterCount();
    queues.push_back(std::make_unique<ParamQueue>(id));
    return queues.back().get();
}

ParamQueue& ParameterChanges::add(ParamID id, int offset, double value)
{
    int32 index = 0;
    // The downcast holds because queues stores only ParamQueue objects. index first receives the
    // queue's place and is then overwritten with the point's; neither is returned.
    auto* queue = static_cast<ParamQueue*>(addParameterData(id, index));
    queue->addPoint(offset, value, index);
    return *queue;
}

tresult PLUGIN_API HostApplication::getName(String128 name)
{
    const std::u16string text = u"Clatterpine Test Host";
    std::copy(text.begin(), text.end(), name);
    // copy brings no terminator, so it is written separately; the 21 characters and the zero fit
    // in the 128 of String128.
    name[text.size()] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API ComponentHandler::beginEdit(ParamID id)
{
    edits.push_back({'b', id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(ParamID id, ParamValue value)
{
    // Recorded before the callback runs, so a callback that looks at edits already finds this one,
    // and any edits it triggers in turn are listed after it.
    edits.push_back({'p', id, value});
    if (onPerformEdit)
        onPerformEdit(id, value);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(ParamID id)
{
    edits.push_back({'e', id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
    restarts.push_back(flags);
    return kResultOk;
}

std::vector<ComponentHandler::Edit> ComponentHandler::performed() const
{
    std::vector<Edit> out;
    std::copy_if(edits.begin(), edits.end(), std::back_inserter(out), [](const Edit& e) { return e.kind == 'p'; });
    return out;
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    const size_t end = bytes.size() + padding;
    const size_t asked = size_t(std::clamp(numBytes, 0, mostPerRead));
    // Example: 10 bytes, padding 5, position 8 and 6 asked give end 15, count 6 and held 2, so two
    // stored bytes are followed by four 'x'. At or past the end count is 0 and the result is still
    // kResultOk, so a reader has to look at numBytesRead to notice the end.
    const size_t count = position < end ? std::min(end - position, asked) : 0;
    const size_t held = position < bytes.size() ? std::min(bytes.size() - position, count) : 0;
    std::copy_n(bytes.data() + position, held, static_cast<uint8_t*>(buffer));
    std::fill_n(static_cast<uint8_t*>(buffer) + held, count - held, uint8_t('x'));
    position += count;
    furthestRead = std::max(furthestRead, position);
    if (numBytesRead)
        *numBytesRead = int32(count);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    const size_t count = size_t(std::max(numBytes, 0));
    // Grows only when the write passes the end. Rewriting from position 0 with less data therefore
    // leaves the old tail in place, and a write after a seek past the end fills the gap with
    // zeros.
    if (bytes.size() < position + count)
        bytes.resize(position + count);
    std::copy_n(static_cast<const uint8_t*>(buffer), count, bytes.data() + position);
    position += count;
    if (numBytesWritten)
        *numBytesWritten = int32(count);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    // Any mode other than set or current counts from the end, padding included: 10 bytes with
    // padding 5 and pos -3 lead to 12.
    const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? int64(position) : int64(bytes.size() + padding);
    // A target before the start is refused with position unchanged; one past the end is accepted.
    if (base + pos < 0)
        return kInvalidArgument;
    position = size_t(base + pos);
    if (result)
        *result = int64(position);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
    *pos = int64(position);
    return kResultOk;
}

Event noteOn(int offset, int channel, int pitch, float velocity)
{
    Event e{};
    e.sampleOffset = offset;
    e.type = Event::kNoteOnEvent;
    e.noteOn.channel = static_cast<int16>(channel);
    e.noteOn.pitch = static_cast<int16>(pitch);
    e.noteOn.velocity = velocity;
    // -1 marks a note without an id of its own, so it is matched by channel and pitch.
    e.noteOn.noteId = -1;
    return e;
}

Event noteOff(int offset, int channel, int pitch, float velocity)
{
    Event e{};
    e.sampleOffset = offset;
    e.type = Event::kNoteOffEvent;
    e.noteOff.channel = static_cast<int16>(channel);
    e.noteOff.pitch = static_cast<int16>(pitch);
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = -1;
    return e;
}

Event polyPressure(int offset, int channel, int pitch, float pressure)
{
    Event e{};
    e.sampleOffset = offset;
    e.type = Event::kPolyPressureEvent;
    e.polyPressure.channel = static_cast<int16>(channel);
    e.polyPressure.pitch = static_cast<int16>(pitch);
    e.polyPressure.pressure = pressure;
    return e;
}

// Reads an output event back the way a host turns it into MIDI bytes.
OutMidi toMidi(const Event& e)
{
    // Rounds to the nearest step: 0.5 becomes 64 and 1.0 becomes 127. Values are not clamped, so
    // velocities are expected in 0 to 1.
    const auto byte = [](float value) { return static_cast<int>(value * 127.0f + 0.5f); };
    switch (e.type) {
    case Event::kNoteOnEvent:
        return {e.sampleOffset, 0x90 | e.noteOn.channel, e.noteOn.pitch, byte(e.noteOn.velocity)};
    case Event::kNoteOffEvent:
        return {e.sampleOffset, 0x80 | e.noteOff.channel, e.noteOff.pitch, byte(e.noteOff.velocity)};
    case Event::kLegacyMIDICCOutEvent: {
        const auto& cc = e.midiCCOut;
        // Control numbers above 127 stand for messages that are not controllers, so these are
        // picked out first and get their own status; the rest become 0xB0 with the number as first
        // data byte.
        switch (cc.controlNumber) {
        case kCtrlPolyPressure:
            return {e.sampleOffset, 0xA0 | cc.channel, cc.value, cc.value2};
        case kCtrlProgramChange:
            return {e.sampleOffset, 0xC0 | cc.channel, cc.value, 0};
        case kAfterTouch:
            return {e.sampleOffset, 0xD0 | cc.channel, cc.value, 0};
        case kPitchBend:
            return {e.sampleOffset, 0xE0 | cc.channel, cc.value, cc.value2};
        default:
            return {e.sampleOffset, 0xB0 | cc.channel, cc.controlNumber, cc.value};
        }
    }
    default:
        return {e.sampleOffset, -1, 0, 0};
    }
}

std::vector<OutMidi> outputMidi(const EventList& list)
{
    std::vector<OutMidi> messages;
    for (const Event& e : list.events)
        messages.push_back(toMidi(e));
    return messages;
}

std::string describe(const std::vector<OutMidi>& messages)
{
    std::ostringstream text;
    // hex stays set on the stream, so dec must follow the status or the data bytes would print in
    // hex too. A note on at offset 0 reads "@0 90 60 127; ".
    for (const OutMidi& m : messages)
        text << "@" << m.offset << " " << std::hex << m.status << std::dec << " " << m.data1 << " " << m.data2 << "; ";
    return text.str();
}

Block::Block(int frames)
{
    setFrames(frames);
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputEvents = &inputEvents;
    data.outputEvents = &outputEvents;
    data.inputParameterChanges = &changes;
    data.processContext = &context;
    context.sampleRate = 48000.0;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    context.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                    ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid;
}

void Block::setFrames(int frames)
{
    const size_t size = static_cast<size_t>(std::max(frames, 0));
    // Buffers grow but never shrink: going from 64 frames to 16 keeps 64 samples and lowers only
    // numSamples.
    for (auto* buffer : {&inLeft, &inRight, &outLeft, &outRight})
        if (buffer->size() < size)
            buffer->resize(size, 0.0f);
    data.numSamples = frames;
    // resize may move the samples, so the channel pointers are taken anew. This also ends the
    // effect of an earlier processInPlace, which has to be called again after setFrames.
    point();
}

void Block::point()
{
    inChannels[0] = inLeft.data();
    inChannels[1] = inRight.data();
    outChannels[0] = outLeft.data();
    outChannels[1] = outRight.data();
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inChannels;
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outChannels;
}

void Block::fillInput(float left, float right)
{
    // Fills the whole buffer, including samples beyond the current numSamples.
    std::fill(inLeft.begin(), inLeft.end(), left);
    std::fill(inRight.begin(), inRight.end(), right);
}

void Block::processInPlace()
{
    // Only the pointers change, so the processed result lands in inLeft and inRight while outLeft
    // and outRight keep their old content.
    outChannels[0] = inLeft.data();
    outChannels[1] = inRight.data();
}

void Block::withoutInputs()
{
    // Lasts for the life of the block, since setFrames does not restore the input bus.
    data.numInputs = 0;
    data.inputs = nullptr;
}

} // namespace cpn::test
