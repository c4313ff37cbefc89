/*
 * Turns host note events and proxy parameter points into short MIDI messages. Both converters fill
 * the caller's message and return true, or return false for input that has no MIDI form here. An
 * unhandled event type still leaves its sample offset in the message, so the message counts only
 * after true.
 */
#include "platform/iplug/HostMidi.h"

#include "platform/iplug/MidiControllerProxies.h"
#include "platform/iplug/UnitValue.h"

#include <algorithm>
#include <cmath>

namespace iplug {
namespace {

uint8_t dataByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

uint8_t statusOn(uint8_t kind, int channel)
{
    // The mask wraps the channel into 0..15, so 16 becomes 0 and the kind in the high four bits
    // stays intact.
    return static_cast<uint8_t>(kind | (channel & 0x0F));
}

} // namespace

uint8_t midiData(double value)
{
    // The rounding goes to the nearest step: 0.5 gives 63.5 and so 64, and 1.0 gives 127.
    return static_cast<uint8_t>(std::lround(unitValue(value) * 127.0));
}

bool midiFromHostEvent(const Steinberg::Vst::Event& event, IMidiMsg& msg)
{
    using Steinberg::Vst::Event;
    msg.mOffset = event.sampleOffset;
    switch (event.type) {
    case Event::kNoteOnEvent:
        msg.mStatus = statusOn(0x90, event.noteOn.channel);
        msg.mData1 = dataByte(event.noteOn.pitch);
        msg.mData2 = midiData(event.noteOn.velocity);
        return true;
    case Event::kNoteOffEvent:
        msg.mStatus = statusOn(0x80, event.noteOff.channel);
        msg.mData1 = dataByte(event.noteOff.pitch);
        msg.mData2 = midiData(event.noteOff.velocity);
        return true;
    case Event::kPolyPressureEvent:
        msg.mStatus = statusOn(0xA0, event.polyPressure.channel);
        msg.mData1 = dataByte(event.polyPressure.pitch);
        msg.mData2 = midiData(event.polyPressure.pressure);
        return true;
    default:
        return false;
    }
}

bool midiFromProxyPoint(uint32_t id, int offset, double value, IMidiMsg& msg)
{
    if (!isMidiProxy(id))
        return false;
    const int channel = midiProxyChannel(id);
    const int number = midiProxyNumber(id);
    msg.mOffset = offset;
    if (number == kMidiProxyPitchBend) {
        // The bend has 14 bits, sent low seven first. A value of 0.5 gives 8191.5, rounded to
        // 8192, so the data bytes are 0 and 64, which is MIDI's centre position.
        const auto bend = static_cast<uint32_t>(std::lround(unitValue(value) * 16383.0));
        msg.mStatus = statusOn(0xE0, channel);
        msg.mData1 = static_cast<uint8_t>(bend & 0x7F);
        msg.mData2 = static_cast<uint8_t>(bend >> 7);
    } else if (number == kMidiProxyChannelPressure) {
        msg.mStatus = statusOn(0xD0, channel);
        msg.mData1 = midiData(value);
        // Channel pressure carries a single data byte; the second is cleared so that a reused
        // message keeps no old value.
        msg.mData2 = 0;
    } else {
        msg.mStatus = statusOn(0xB0, channel);
        msg.mData1 = static_cast<uint8_t>(number);
        msg.mData2 = midiData(value);
    }
    return true;
}

} // namespace iplug
