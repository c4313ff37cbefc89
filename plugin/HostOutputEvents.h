#pragma once

#include "engine/BlockRecords.h"

#include "pluginterfaces/vst/ivstevents.h"

namespace cpn {

// An engine output event as the host's VST3 event on bus 0: note-on and note-off as note events,
// every other channel message as a legacy MIDI controller event. False for system messages and
// for bytes that are not a status.
bool toHostEvent(const MidiEvent& event, Steinberg::Vst::Event& out);

} // namespace cpn
