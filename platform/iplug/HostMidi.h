#pragma once

#include "platform/iplug/IPlugMidi.h"

#include "pluginterfaces/vst/ivstevents.h"

namespace iplug {

// A host value 0..1 as a MIDI data byte: × 127, rounded; 0 when it is not a number.
uint8_t midiData(double value);

// A host note-on, note-off or polyphonic-pressure event as a MIDI message: pitch clamped to 0..127,
// velocity or pressure × 127 rounded and clamped. False for every other event type.
bool midiFromHostEvent(const Steinberg::Vst::Event& event, IMidiMsg& msg);

// A point of a MIDI-controller proxy parameter as a MIDI message: a control change, channel
// pressure or a 14-bit pitch bend. False when the id is not a proxy.
bool midiFromProxyPoint(uint32_t id, int offset, double value, IMidiMsg& msg);

} // namespace iplug
